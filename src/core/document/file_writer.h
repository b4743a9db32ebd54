#pragma once
// How the document writes a file: the render layer supplies the atomic writer (a new file that
// replaces the old one only once it is whole); tests supply writers that fail on purpose.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tq {

class FileWriter {
public:
    virtual ~FileWriter() = default;
    // Writes `bytes` as the whole file; nothing on success, otherwise the reason it failed.
    virtual std::optional<std::string> write(const std::filesystem::path& path, std::string_view bytes) = 0;
};

// The one text of every failed write, whatever the program was writing.
std::string FileWriteFailureText(std::string_view path, std::string_view reason);

} // namespace tq
