#pragma once
// Reading a file the user named, whole, as bytes: points files and lab tables alike. Only a
// regular file is read (a pipe would never end), and only as many bytes as it held when it was
// opened, so a file that grows meanwhile still ends. Every failure says why in a few words, for
// the line "path: reason" of the command line.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <variant>

namespace tq {

struct FileBytes {
    std::string bytes;       // as far as they could be read
    bool complete = false;
    bool tooLarge = false;   // refused before reading: beyond the memory the program may take
    std::uint64_t size = 0;  // the file's size when it was opened
    std::string reason;      // empty when complete: "no such file", "permission denied", ...
};

// `alreadyHeld` bytes of text exist beside the file (a merge's main text); both must fit the
// points text budget.
FileBytes ReadFileBytes(const std::filesystem::path& file, std::uint64_t alreadyHeld = 0);

// One read from a stream into `buffer`: how many bytes it gave, 0 at the stream's end, or the
// error that stopped it.
using StreamRead = std::function<std::variant<std::size_t, std::error_code>(char* buffer, std::size_t size)>;

// Everything up to the end of a stream (standard input), within the same budget; a stream that
// cannot be read (closed, or a directory) fails with its reason.
FileBytes ReadStreamBytes(const StreamRead& read);

} // namespace tq
