#include "core/points/points_text.h"

#include "core/text/numeric_text.h"

#include <fstream>
#include <new>

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif

namespace tq {

std::optional<std::string_view> LineReader::next()
{
    if (position_ >= text_.size())
        return std::nullopt;
    const std::size_t end = text_.find_first_of("\r\n", position_);
    if (end == std::string_view::npos) {
        const std::string_view last = text_.substr(position_);
        position_ = text_.size();
        return last;
    }
    const std::string_view line = text_.substr(position_, end - position_);
    const bool crLf = text_[end] == '\r' && end + 1 < text_.size() && text_[end + 1] == '\n';
    position_ = end + (crLf ? 2 : 1);
    return line;
}

namespace {

// The file's bytes as far as they could be read, and what went wrong.
struct FileBytes {
    std::string bytes;
    bool complete = false;
    bool tooLarge = false;
    std::uint64_t size = 0;
};

// Reads a regular file whole, up to the size it had when it was opened. `alreadyHeld` bytes of
// points text exist beside it (a merge's main text), and both must fit the budget.
FileBytes ReadFileBytes(const std::filesystem::path& file, std::uint64_t alreadyHeld)
{
    FileBytes result;
    std::error_code error;
    if (!std::filesystem::is_regular_file(file, error))
        return result;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return result;
    result.size = std::filesystem::file_size(file, error);
    if (error)
        return result;
    const std::uint64_t budget = PointsTextBudget();
    if (budget != 0 && (result.size > budget || alreadyHeld > budget - result.size)) {
        result.tooLarge = true;
        return result;
    }
    try {
        result.bytes.resize(static_cast<std::size_t>(result.size));
    } catch (const std::bad_alloc&) {
        result.tooLarge = true;
        return result;
    }
    in.read(result.bytes.data(), static_cast<std::streamsize>(result.bytes.size()));
    result.bytes.resize(static_cast<std::size_t>(in.gcount()));
    // A file that shrank while it was read, or a fault, leaves the read short.
    result.complete = result.bytes.size() == result.size && !in.bad();
    return result;
}

// True when every line of `bytes` already ends in CR LF and none holds a NUL: the bytes are then
// the points text as they are, and their line count is their count of LFs.
bool IsPointsTextAsItIs(std::string_view bytes, std::int64_t& lineCount)
{
    if (bytes.empty() || bytes.back() != '\n' || bytes.find('\0') != std::string_view::npos)
        return false;
    std::int64_t crs = 0;
    std::int64_t lfs = 0;
    for (std::size_t at = bytes.find_first_of("\r\n"); at != std::string_view::npos;
         at = bytes.find_first_of("\r\n", at + 1)) {
        if (bytes[at] == '\r') {
            ++crs;
        } else {
            if (at == 0 || bytes[at - 1] != '\r')
                return false;
            ++lfs;
        }
    }
    if (crs != lfs)
        return false;
    lineCount = lfs;
    return true;
}

// Appends the lines of `file` to `text`, and to `fileLines` where given, each with CR LF, and
// counts them. Returns the failure, if any; the lines before a fault are appended all the same.
std::optional<Message> AppendFileLines(const std::filesystem::path& file, std::string& text, std::string* fileLines,
                                       std::int64_t& rowCount)
{
    FileBytes read = ReadFileBytes(file, text.size());
    if (read.tooLarge)
        return TooLargeMessage(file, read.size);
    try {
        if (read.complete && IsPointsTextAsItIs(read.bytes, rowCount)) {
            if (fileLines)
                *fileLines = read.bytes;
            if (text.empty())
                text = std::move(read.bytes);
            else
                text += read.bytes;
            return std::nullopt;
        }
        if (!read.complete) {
            // Only lines whose break was read are whole; the rest was cut off by the fault.
            const std::size_t lastBreak = read.bytes.find_last_of("\r\n");
            read.bytes.resize(lastBreak == std::string::npos ? 0 : lastBreak + 1);
        }
        LineReader lines(read.bytes);
        while (const auto line = lines.next()) {
            if (line->find('\0') != std::string_view::npos)
                return kReadErrorMessage;
            text.append(*line).append(kLineBreak);
            if (fileLines)
                fileLines->append(*line).append(kLineBreak);
            ++rowCount;
        }
    } catch (const std::bad_alloc&) {
        return TooLargeMessage(file, read.size);
    }
    if (!read.complete)
        return kReadErrorMessage;
    return std::nullopt;
}

std::string CountText(std::int64_t rowCount)
{
    return NumberText(static_cast<double>(rowCount));
}

} // namespace

std::uint64_t PointsTextBudget()
{
#if defined(_SC_PHYS_PAGES) && defined(_SC_PAGE_SIZE)
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGE_SIZE);
    if (pages > 0 && pageSize > 0)
        // The text stands up to four times in memory at once: the file's bytes, the text, the
        // main window's copy and the preview.
        return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize) / 4;
#endif
    return 0;
}

Message TooLargeMessage(const std::filesystem::path& file, std::uint64_t bytes)
{
    return {"The file " + file.string() + " holds " + NumberText(static_cast<double>(bytes)) +
                " bytes, more than this computer's memory can take in as points",
            "Error Message"};
}

ReadOutcome ReadForOpen(PointsSession& session, const std::filesystem::path& file, Preview preview)
{
    session.pointsText.clear();
    session.pointsText.shrink_to_fit();
    session.rowCount = 0;
    session.pointsFileName = file;
    ReadOutcome outcome;
    if (const auto failure = AppendFileLines(file, session.pointsText, nullptr, session.rowCount)) {
        outcome.failed = true;
        outcome.failure = *failure;
    } else {
        outcome.countText = CountText(session.rowCount);
    }
    if (preview == Preview::Fill)
        outcome.preview = session.pointsText;
    return outcome;
}

ReadOutcome ReadForMerge(PointsSession& session, const std::filesystem::path& file, std::string_view mainText)
{
    session.pointsText.assign(mainText);
    session.rowCount = 0;
    session.pointsFileName = file;
    std::string mergeText;
    ReadOutcome outcome;
    if (const auto failure = AppendFileLines(file, session.pointsText, &mergeText, session.rowCount)) {
        outcome.failed = true;
        outcome.failure = *failure;
        outcome.preview = session.pointsText;
    } else {
        outcome.preview = std::move(mergeText);
        outcome.countText = CountText(session.rowCount);
    }
    return outcome;
}

void ClearPoints(PointsSession& session)
{
    session.pointsFileName.clear();
    session.pointsText.clear();
    session.rowCount = 0;
}

} // namespace tq
