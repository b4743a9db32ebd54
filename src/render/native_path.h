#pragma once
// Paths as the windows and the command line hold them (QString, the platform's separators) and
// as the file system names them (std::filesystem::path in its own encoding). On POSIX a name is
// bytes; text that stands for a name must give back exactly those bytes, or say that it cannot.

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <filesystem>
#include <variant>

namespace tq {

// A command-line argument as text, without losing a byte. On POSIX each byte that is not part of
// valid UTF-8 becomes one of the code points U+DC80 to U+DCFF, which valid text never holds and
// ToFileSystemPath turns back into that byte. The bytes of U+FFFD itself are kept the same way,
// so that a replacement character in a path always means bytes that were lost before it came.
QString ArgumentText(const QByteArray& argument);

// The file system's own name for a path given as text, or why no name stands for the text
// exactly: it holds a NUL, half of a surrogate pair that stands for no byte, or (on POSIX) the
// replacement character, which Qt shows in place of bytes it could not read as text.
std::variant<std::filesystem::path, QString> ToFileSystemPath(const QString& path);

// Lossy where the file system's name is not valid in its encoding: such bytes show as the
// replacement character. Only for showing; keep the std::filesystem::path to reach the file.
QString FromFileSystemPath(const std::filesystem::path& path);

// A path given as text, for showing: the bytes ArgumentText kept show as replacement characters.
QString ShownPath(const QString& path);

// A path stored in an item's data and taken back byte for byte, also when the name cannot be
// shown exactly.
QVariant PathToVariant(const std::filesystem::path& path);
std::filesystem::path PathFromVariant(const QVariant& value);

// `directory` and `fileName` joined by one separator, also at a root that already ends in one;
// with an empty file name, the directory with one trailing separator. Shown with the platform's
// separators.
QString JoinedPath(const QString& directory, const QString& fileName);

} // namespace tq
