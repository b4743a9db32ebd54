#pragma once
// The points text and points files. A points text is a sequence of lines, each ending in CR LF;
// a line holds TAB-separated fields (sigma-1, sigma-3, type code). Files are bytes: a file read
// here is kept byte for byte apart from its line breaks, which all become CR LF, so writing the
// text back gives the same file whenever the file's lines ended in CR LF.

#include "core/text/message.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tq {

inline constexpr std::string_view kLineBreak = "\r\n";

// A read that would make the points text longer than this, or that meets a line longer than the
// line limit, fails: no test series comes near either (100,000 points take about 2 MiB), and the
// text boxes would crawl showing such texts.
inline constexpr std::size_t kMaxPointsTextBytes = std::size_t{4} << 20;
inline constexpr std::size_t kMaxPointsLineBytes = 4096;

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
};

// What a read leaves in its window: the preview and the count box.
struct ReadOutcome {
    bool failed = false;   // the caller shows kReadErrorMessage
    std::string preview;
    std::string countText; // the line count; empty after a failure
};

// A file is clicked in the Open window: the session's text becomes that file's lines. After a
// failure (the file vanished, no permission, a text too large, or not a points text: a NUL byte
// or a line beyond the line limit) the text keeps the lines read before the fault and the file
// name stays set, so accepting still hands over that part.
ReadOutcome ReadForOpen(PointsSession& session, const std::filesystem::path& file);

// A file is clicked in the Merge window: the session's text becomes the main text followed by
// the file's lines. The preview shows only the file's lines, or after a failure the whole text
// as far as it was built.
ReadOutcome ReadForMerge(PointsSession& session, const std::filesystem::path& file, std::string_view mainText);

// "Clear points": forgets the chosen file, the text and the count.
void ClearPoints(PointsSession& session);

} // namespace tq
