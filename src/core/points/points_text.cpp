#include "core/points/points_text.h"

#include "core/text/numeric_text.h"

#include <array>
#include <fstream>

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

// The file's bytes, or as many as could be read before a fault.
struct FileBytes {
    std::string bytes;
    bool complete = false;
};

FileBytes ReadFileBytes(const std::filesystem::path& file)
{
    FileBytes result;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return result;
    std::array<char, 1 << 16> chunk;
    for (;;) {
        in.read(chunk.data(), chunk.size());
        result.bytes.append(chunk.data(), static_cast<std::size_t>(in.gcount()));
        // One byte past the limit is enough to know that the text will not fit.
        if (result.bytes.size() > kMaxPointsTextBytes) {
            result.bytes.resize(kMaxPointsTextBytes + 1);
            return result;
        }
        if (in.bad())
            return result;
        if (in.eof()) {
            result.complete = true;
            return result;
        }
    }
}

// Appends the lines of `file` to `text`, and to `fileLines` where given, each with CR LF, and
// counts them. Returns false when the file could not be read whole; the lines before the fault
// are appended all the same.
bool AppendFileLines(const std::filesystem::path& file, std::string& text, std::string* fileLines,
                     std::int64_t& rowCount)
{
    FileBytes read = ReadFileBytes(file);
    if (!read.complete) {
        // Only lines whose break was read are whole; the rest was cut off by the fault.
        const std::size_t lastBreak = read.bytes.find_last_of("\r\n");
        read.bytes.resize(lastBreak == std::string::npos ? 0 : lastBreak + 1);
    }
    LineReader lines(read.bytes);
    while (const auto line = lines.next()) {
        if (line->size() > kMaxPointsLineBytes || line->find('\0') != std::string_view::npos ||
            text.size() + line->size() + kLineBreak.size() > kMaxPointsTextBytes)
            return false;
        text.append(*line).append(kLineBreak);
        if (fileLines)
            fileLines->append(*line).append(kLineBreak);
        ++rowCount;
    }
    return read.complete;
}

std::string CountText(std::int64_t rowCount)
{
    return NumberText(static_cast<double>(rowCount));
}

} // namespace

ReadOutcome ReadForOpen(PointsSession& session, const std::filesystem::path& file)
{
    session.pointsText.clear();
    session.rowCount = 0;
    session.pointsFileName = file;
    ReadOutcome outcome;
    outcome.failed = !AppendFileLines(file, session.pointsText, nullptr, session.rowCount);
    outcome.preview = session.pointsText;
    if (!outcome.failed)
        outcome.countText = CountText(session.rowCount);
    return outcome;
}

ReadOutcome ReadForMerge(PointsSession& session, const std::filesystem::path& file, std::string_view mainText)
{
    session.pointsText.assign(mainText);
    session.rowCount = 0;
    session.pointsFileName = file;
    std::string mergeText;
    ReadOutcome outcome;
    outcome.failed = !AppendFileLines(file, session.pointsText, &mergeText, session.rowCount);
    if (outcome.failed) {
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
