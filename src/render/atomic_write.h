#pragma once
// Writes a points text to a file exactly as it is, adding no line break. The file is replaced
// only once the whole text has been written, so a failed save leaves the old file as it was.

#include <QString>

#include <optional>
#include <string>

namespace tq {

// Nothing on success, otherwise the reason the file could not be written.
std::optional<QString> SavePointsFile(const QString& path, const std::string& text);

} // namespace tq
