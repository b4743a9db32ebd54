#pragma once
// The points text and points files. A points text is a sequence of lines, each ending in CR LF;
// a line holds TAB-separated fields (sigma-1, sigma-3, type code). Files are bytes: a file read
// here is kept byte for byte apart from its line breaks, which all become CR LF, so writing the
// text back gives the same file whenever the file's lines ended in CR LF.

#include "core/points/file_bytes.h"
#include "core/text/message.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tq {

inline constexpr std::string_view kLineBreak = "\r\n";

// The message shown when a file cannot be read as a points file.
inline const Message kReadErrorMessage{"A error occurred, most probably due to an unknown file-format",
                                       "Error Message"};

// Walks a text line by line. CR LF, a lone CR and a lone LF each end a line and are not part of
// it; the last line may lack a break; an empty line is a line.
class LineReader {
public:
    explicit LineReader(std::string_view text) : text_(text) {}
    std::optional<std::string_view> next();

private:
    std::string_view text_;
    std::size_t position_ = 0;
};

// The state of the Open and Merge reads, kept for the program's lifetime.
struct PointsSession {
    std::filesystem::path pointsFileName; // the file last chosen for Open or Merge; empty: none
    std::string pointsText;               // the text an accept hands to the main window
    std::filesystem::path saveFileName;   // the path last given for saving
    std::int64_t rowCount = 0;            // lines read from the last file
    std::string failureReason;            // why the last read failed, in a few words; empty: it did not
};

// What a read leaves in its window: the preview and the count box.
struct ReadOutcome {
    bool failed = false;
    Message failure;       // what the caller shows after a failure
    std::string preview;
    std::string countText; // the line count; empty after a failure
    std::string reason;    // after a failure, why, in a few words: "no such file", ...
};

// A points text may take this many bytes at most; zero when the machine does not say how much
// memory it has. The text, the lines of the file and the main window's copy must all fit.
std::uint64_t PointsTextBudget();

// The message for a file too large to be read into memory.
Message TooLargeMessage(const std::filesystem::path& file, std::uint64_t bytes);

// Whether a read fills the preview; a file named on the command line needs none.
enum class Preview { Fill, Skip };

// A file is clicked in the Open window: the session's text becomes that file's lines. Only a
// regular file is read (a pipe would never end), and only as many bytes as it held when it was
// opened, so a file that grows meanwhile still ends. After a failure (the file vanished, no
// permission, not a regular file, or not a points text: a NUL byte) the text keeps the lines read
// before the fault and the file name stays set, so accepting still hands over that part. A file
// too large for memory is refused before anything is read.
ReadOutcome ReadForOpen(PointsSession& session, const std::filesystem::path& file, Preview preview = Preview::Fill);
// The same for bytes read already (standard input); `file` names them in messages.
ReadOutcome ReadBytesForOpen(PointsSession& session, FileBytes read, const std::filesystem::path& file,
                             Preview preview = Preview::Fill);

// A file is clicked in the Merge window: the session's text becomes the main text followed by
// the file's lines. The preview shows only the file's lines, or after a failure the whole text
// as far as it was built.
ReadOutcome ReadForMerge(PointsSession& session, const std::filesystem::path& file, std::string_view mainText);

// "Clear points": forgets the chosen file, the text and the count.
void ClearPoints(PointsSession& session);

} // namespace tq
