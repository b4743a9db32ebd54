#pragma once
// Paths as the windows show them (QString, the platform's separators) and as the points core
// opens them (std::filesystem::path in the file system's own encoding).

#include <QString>
#include <QVariant>

#include <filesystem>

namespace tq {

std::filesystem::path ToFileSystemPath(const QString& path);
// Lossy where the file system's name is not valid in its encoding: such bytes show as the
// replacement character. Only for showing; keep the std::filesystem::path to reach the file.
QString FromFileSystemPath(const std::filesystem::path& path);

// A path stored in an item's data and taken back byte for byte, also when the name cannot be
// shown exactly.
QVariant PathToVariant(const std::filesystem::path& path);
std::filesystem::path PathFromVariant(const QVariant& value);

// `directory` and `fileName` joined by one separator, also at a root that already ends in one;
// with an empty file name, the directory with one trailing separator. Shown with the platform's
// separators.
QString JoinedPath(const QString& directory, const QString& fileName);

} // namespace tq
