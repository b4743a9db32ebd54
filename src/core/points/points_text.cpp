#include "core/points/points_text.h"

#include "core/points/line_index.h"
#include "core/text/numeric_text.h"

#include <algorithm>
#include <new>

#if __has_include(<unistd.h>)
#include <unistd.h>
#endif

namespace tq {

std::optional<std::string_view> LineReader::next()
{
    if (position_ >= text_.size())
        return std::nullopt;
    const std::size_t end = NextLineBreak(text_, position_);
    if (end == text_.size()) {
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

// True when every line of `bytes` already ends in CR LF and none holds a NUL: the bytes are then
// the points text as they are, and their line count is their count of LFs. A file of a million
// points is some 25 MB, so this is one plain pass that the compiler turns into vector code: each
// byte pair is a CR before an LF or neither, counted in blocks small enough for a byte's count.
bool IsPointsTextAsItIs(std::string_view bytes, std::int64_t& lineCount)
{
    if (bytes.empty() || bytes.back() != '\n' || bytes.front() == '\n')
        return false;
    const auto* const data = reinterpret_cast<const unsigned char*>(bytes.data());
    constexpr std::size_t kBlock = 255;
    std::int64_t lfs = 0;
    unsigned char fault = 0; // a NUL, a CR without an LF after it or an LF without a CR before it
    for (std::size_t block = 1; block < bytes.size(); block += kBlock) {
        const std::size_t end = std::min(bytes.size(), block + kBlock);
        unsigned char blockLfs = 0;
        for (std::size_t at = block; at < end; ++at) {
            const unsigned char lf = data[at] == '\n';
            blockLfs += lf;
            fault |= static_cast<unsigned char>(data[at - 1] == 0) | static_cast<unsigned char>(lf ^ (data[at - 1] == '\r'));
        }
        lfs += blockLfs;
    }
    // The last byte is an LF, so neither a NUL nor a CR left without its LF.
    if (fault)
        return false;
    lineCount = lfs;
    return true;
}

// Appends the lines of `read` (the bytes of `file`) to `text`, and to `fileLines` where given,
// each with CR LF, and counts them. Returns the failure, if any, and leaves its cause in
// `reason`; the lines before a fault are appended all the same.
std::optional<Message> AppendLines(FileBytes read, const std::filesystem::path& file, std::string& text,
                                   std::string* fileLines, std::int64_t& rowCount, std::string& reason)
{
    reason = read.reason;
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
            if (line->find('\0') != std::string_view::npos) {
                reason = "not text: NUL byte at line " + std::to_string(rowCount + 1);
                return kReadErrorMessage;
            }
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
    return ReadBytesForOpen(session, ReadFileBytes(file), file, preview);
}

ReadOutcome ReadBytesForOpen(PointsSession& session, FileBytes read, const std::filesystem::path& file,
                             Preview preview)
{
    session.pointsText.clear();
    session.pointsText.shrink_to_fit();
    session.rowCount = 0;
    session.pointsFileName = file;
    ReadOutcome outcome;
    if (const auto failure =
            AppendLines(std::move(read), file, session.pointsText, nullptr, session.rowCount, outcome.reason)) {
        outcome.failed = true;
        outcome.failure = *failure;
    } else {
        outcome.countText = CountText(session.rowCount);
    }
    if (preview == Preview::Fill)
        outcome.preview = session.pointsText;
    session.failureReason = outcome.reason;
    return outcome;
}

ReadOutcome ReadForMerge(PointsSession& session, const std::filesystem::path& file, std::string_view mainText)
{
    session.pointsText.assign(mainText);
    session.rowCount = 0;
    session.pointsFileName = file;
    std::string mergeText;
    ReadOutcome outcome;
    if (const auto failure = AppendLines(ReadFileBytes(file, session.pointsText.size()), file, session.pointsText,
                                         &mergeText, session.rowCount, outcome.reason)) {
        outcome.failed = true;
        outcome.failure = *failure;
        outcome.preview = session.pointsText;
    } else {
        outcome.preview = std::move(mergeText);
        outcome.countText = CountText(session.rowCount);
    }
    session.failureReason = outcome.reason;
    return outcome;
}

void ClearPoints(PointsSession& session)
{
    session.pointsFileName.clear();
    session.pointsText.clear();
    session.rowCount = 0;
}

} // namespace tq
