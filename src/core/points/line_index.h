#pragma once
// Where each line of a text starts, so that a view can show line n of a million-line points text
// without walking the text. The lines follow the points text's rules: CR LF, a lone CR and a lone
// LF each end a line and are not part of it, the last line may lack a break, an empty line is a
// line.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tq {

class LineIndex {
public:
    LineIndex() = default;
    // Indexes the whole of `text`, which must outlive the index and stay unchanged while it is
    // used.
    explicit LineIndex(std::string_view text);

    // An index of `text` that has indexed none of it yet; indexMore() goes on. A view can then
    // show the first lines of a huge text at once and index the rest between other work.
    static LineIndex Unindexed(std::string_view text);
    // Indexes the lines that start within about the next `bytes` bytes; true once the whole text
    // is indexed.
    bool indexMore(std::size_t bytes);
    bool complete() const { return position_ == text_.size(); }

    // The lines indexed so far.
    std::size_t lineCount() const { return starts_.empty() ? 0 : starts_.size() - 1; }
    // Line `n` without its break.
    std::string_view line(std::size_t n) const;

private:
    std::string_view text_;
    // The start of every line indexed, then where the last of them ends with its break, which is
    // where the next one starts or the end of the text.
    std::vector<std::size_t> starts_;
    // Where indexing goes on.
    std::size_t position_ = 0;
};

// Where the line that starts at `from` ends: the first CR or LF at or after it, or the text's end.
// Eight bytes are tested at a time: a points line is short, so a library search per line (or per
// byte, as find_first_of makes of a search for two characters) costs more than the search.
std::size_t NextLineBreak(std::string_view text, std::size_t from);

// Whether `byte` continues a UTF-8 character rather than starting one.
inline bool IsUtf8Continuation(char byte)
{
    return (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
}

// True when the whole of `bytes` is well-formed UTF-8 (no overlong forms, no surrogates).
bool IsValidUtf8(std::string_view bytes);

} // namespace tq
