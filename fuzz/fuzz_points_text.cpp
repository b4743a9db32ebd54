// The points-text reader on any file: Open and Merge read the fuzz input from a file exactly as
// a click in their windows does. Every line read ends in CR LF and is counted, a file already in
// that form reads back byte for byte, and a NUL byte fails the read after the lines before it.

#include "core/points/points_text.h"
#include "core/text/numeric_text.h"
#include "fuzz_check.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

// One file per process, rewritten for each input and removed at exit.
class InputFile {
public:
    InputFile()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "tq-fuzz-points-XXXXXX").string();
        const int descriptor = mkstemp(pattern.data());
        TQ_FUZZ_CHECK(descriptor >= 0);
        close(descriptor);
        path_ = pattern;
    }
    ~InputFile()
    {
        std::error_code ignored;
        std::filesystem::remove(path_, ignored);
    }
    const std::filesystem::path& write(std::string_view bytes)
    {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        TQ_FUZZ_CHECK(out.good());
        return path_;
    }

private:
    std::filesystem::path path_;
};

// The lines of a text as a user sees them: CR LF, CR or LF ends a line, the last may lack one.
std::vector<std::string_view> LinesOf(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        lines.push_back(text.substr(start, i - start));
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// Every line ends in CR LF: no CR without its LF, no LF without its CR, nothing after the last.
bool AllLinesEndInCrLf(std::string_view text)
{
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && (i + 1 == text.size() || text[i + 1] != '\n'))
            return false;
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r'))
            return false;
    }
    return text.empty() || text.back() == '\n';
}

std::int64_t CrLfCount(std::string_view text)
{
    std::int64_t count = 0;
    for (std::size_t at = text.find("\r\n"); at != std::string_view::npos; at = text.find("\r\n", at + 2))
        ++count;
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static InputFile file;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::filesystem::path& path = file.write(bytes);

    // What the reader should make of the bytes: their lines up to the first one holding a NUL.
    const std::vector<std::string_view> lines = LinesOf(bytes);
    std::string expected;
    std::int64_t linesBeforeNul = 0;
    bool hasNul = false;
    tq::LineReader reader(bytes);
    for (const std::string_view line : lines) {
        const auto read = reader.next();
        TQ_FUZZ_CHECK(read && *read == line);
        if (hasNul || line.find('\0') != std::string_view::npos) {
            hasNul = true;
            continue;
        }
        expected.append(line).append("\r\n");
        ++linesBeforeNul;
    }
    TQ_FUZZ_CHECK(!reader.next());

    tq::PointsSession session;
    const tq::ReadOutcome opened = tq::ReadForOpen(session, path);
    TQ_FUZZ_CHECK(opened.failed == hasNul);
    TQ_FUZZ_CHECK(session.pointsText == expected);
    TQ_FUZZ_CHECK(AllLinesEndInCrLf(session.pointsText));
    TQ_FUZZ_CHECK(CrLfCount(session.pointsText) == session.rowCount);
    TQ_FUZZ_CHECK(session.rowCount == linesBeforeNul);
    TQ_FUZZ_CHECK(opened.preview == session.pointsText);
    TQ_FUZZ_CHECK(session.pointsFileName == path);
    if (hasNul) {
        TQ_FUZZ_CHECK(opened.failure == tq::kReadErrorMessage);
        TQ_FUZZ_CHECK(opened.countText.empty());
    } else {
        TQ_FUZZ_CHECK(opened.countText == tq::NumberText(static_cast<double>(lines.size())));
        if (AllLinesEndInCrLf(bytes))
            TQ_FUZZ_CHECK(session.pointsText == bytes);
    }

    // A merge onto the text just opened appends the same lines once more; the preview shows only
    // the file's lines, or after a failure all that was built.
    const std::string mainText = session.pointsText;
    const tq::ReadOutcome merged = tq::ReadForMerge(session, path, mainText);
    TQ_FUZZ_CHECK(merged.failed == hasNul);
    TQ_FUZZ_CHECK(session.pointsText == mainText + expected);
    TQ_FUZZ_CHECK(AllLinesEndInCrLf(session.pointsText));
    TQ_FUZZ_CHECK(session.rowCount == linesBeforeNul);
    TQ_FUZZ_CHECK(merged.preview == (hasNul ? session.pointsText : expected));
    TQ_FUZZ_CHECK(merged.countText == opened.countText);
    return 0;
}
