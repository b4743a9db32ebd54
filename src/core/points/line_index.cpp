#include "core/points/line_index.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace tq {

namespace {

constexpr std::uint64_t Repeated(unsigned char byte)
{
    return 0x0101010101010101u * byte;
}

// The high bit of each byte of `word` that is zero, and of no other byte.
constexpr std::uint64_t ZeroBytes(std::uint64_t word)
{
    constexpr std::uint64_t low7 = Repeated(0x7F);
    return ~(((word & low7) + low7) | word | low7);
}

} // namespace

std::size_t NextLineBreak(std::string_view text, std::size_t from)
{
    const char* const data = text.data();
    const std::size_t size = text.size();
    std::size_t at = from;
    for (; size - at >= 8; at += 8) {
        std::uint64_t word;
        std::memcpy(&word, data + at, sizeof word);
        const std::uint64_t breaks = ZeroBytes(word ^ Repeated('\r')) | ZeroBytes(word ^ Repeated('\n'));
        if (breaks != 0) {
            const int bit = std::endian::native == std::endian::little ? std::countr_zero(breaks) : std::countl_zero(breaks);
            return at + static_cast<std::size_t>(bit / 8);
        }
    }
    for (; at < size; ++at)
        if (data[at] == '\r' || data[at] == '\n')
            return at;
    return size;
}

LineIndex::LineIndex(std::string_view text) : LineIndex(Unindexed(text))
{
    indexMore(text.size());
}

LineIndex LineIndex::Unindexed(std::string_view text)
{
    LineIndex index;
    index.text_ = text;
    if (!text.empty()) {
        // A points line takes at least seven bytes; reserving for eight-byte lines spares the
        // copies of growing, and pages never written are never mapped.
        index.starts_.reserve(text.size() / 8 + 2);
        index.starts_.push_back(0);
    }
    return index;
}

bool LineIndex::indexMore(std::size_t bytes)
{
    const char* data = text_.data();
    const std::size_t size = text_.size();
    const std::size_t stop = size - position_ > bytes ? position_ + bytes : size;
    while (position_ < stop) {
        const std::size_t end = NextLineBreak(text_, position_);
        if (end == size) {
            position_ = size; // the last line has no break
        } else {
            const bool crLf = data[end] == '\r' && end + 1 < size && data[end + 1] == '\n';
            position_ = end + (crLf ? 2 : 1);
        }
        starts_.push_back(position_);
    }
    return complete();
}

std::string_view LineIndex::line(std::size_t n) const
{
    const std::size_t start = starts_[n];
    std::size_t end = starts_[n + 1];
    // A line holds no CR or LF, so whatever of them ends it is its break.
    if (end > start && text_[end - 1] == '\n')
        --end;
    if (end > start && text_[end - 1] == '\r')
        --end;
    return text_.substr(start, end - start);
}

bool IsValidUtf8(std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        // Points texts are nearly all ASCII: step over eight such bytes at a time.
        if (end - p >= 8) {
            std::uint64_t word;
            std::memcpy(&word, p, sizeof word);
            if ((word & 0x8080808080808080u) == 0) {
                p += 8;
                continue;
            }
        }
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int trailing = 0;
        unsigned char low = 0x80, high = 0xBF; // the range of the first trailing byte
        if (lead >= 0xC2 && lead <= 0xDF) {
            trailing = 1;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            trailing = 2;
            if (lead == 0xE0)
                low = 0xA0; // no overlong forms
            if (lead == 0xED)
                high = 0x9F; // no surrogates
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            trailing = 3;
            if (lead == 0xF0)
                low = 0x90;
            if (lead == 0xF4)
                high = 0x8F;
        } else {
            return false;
        }
        if (end - p <= trailing)
            return false;
        if (p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i <= trailing; ++i)
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        p += trailing + 1;
    }
    return true;
}

} // namespace tq
