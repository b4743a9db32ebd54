#pragma once
// Every file the program writes goes through here. A regular file is replaced whole or not at
// all: the bytes go to a new file beside it, which is synced to the disk and then renamed over the
// old one, so a failed write (a full disk included) leaves the old file untouched and says why.
// Only where the folder does not allow a new file is the old file overwritten in place; a failure
// there is still reported, and the message says the old file may have been changed.
//
// A device or a named pipe is no file to replace: the bytes are written through it, as a shell's
// redirection would, and the node stays as it was. A folder or any other kind of node is refused.

#include "core/document/file_writer.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>

class QIODevice;

namespace tq {

// Fills the file through `fill`, which returns false when it could not write everything. The
// device `fill` gets passes each write on to the file, in order (it cannot seek); a write the file
// does not take whole fails the save even when `fill` pays no heed, as QPdfWriter and
// QSvgGenerator do not. Returns the reason of a failure; nothing on success.
std::optional<QString> WriteFileAtomically(const std::filesystem::path& path, const std::function<bool(QIODevice&)>& fill);
std::optional<QString> WriteFileAtomically(const std::filesystem::path& path, const QByteArray& bytes);

// The one text of every failed write, for the windows' and the exports' QString paths.
QString FileWriteFailureText(const QString& path, const QString& reason);

// The document's writer for points files.
class AtomicFileWriter : public FileWriter {
public:
    std::optional<std::string> write(const std::filesystem::path& path, std::string_view bytes) override;
};

} // namespace tq
