#pragma once
// What was drawn on the chart, as a sequence of whole primitives. A chart of many points is
// mostly dots of a few colours and sizes, so the list keeps each primitive as its coordinates and
// the number of its look (kind, colour and width) in a table of the looks drawn: a dot takes 10
// bytes, not the 28 of a whole primitive, which at a million points is the difference between a
// render that holds its points twice and one that does not.

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <unordered_map>
#include <vector>

namespace tq {

struct Rgb {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;

    // Colours stored as numbers are packed as red + 256*green + 65536*blue.
    static Rgb FromPacked(std::uint32_t packed);
    std::uint32_t packed() const;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

namespace colours {
inline constexpr Rgb kBlack{0, 0, 0};
inline constexpr Rgb kWhite{255, 255, 255};
} // namespace colours

struct Primitive {
    enum class Kind { Line, Dot };
    Kind kind = Kind::Line;
    float x1 = 0, y1 = 0; // a line's start, a dot's centre
    float x2 = 0, y2 = 0; // a line's end; a dot's centre again
    Rgb colour;
    int widthPx = 1;      // pen width, or a dot's diameter, in 96-dpi pixels
    friend bool operator==(const Primitive&, const Primitive&) = default;
};

class PrimitiveList {
public:
    // Walks the list in order, either way; a step costs no search. Reads whole primitives by value.
    // Drawing on the list while walking it leaves the walk undefined.
    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = Primitive;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = Primitive;

        Iterator() = default;
        Primitive operator*() const { return list_->make(list_->lookAt(index_), coordinate_); }
        Iterator& operator++()
        {
            ++index_;
            coordinate_ += stride_;
            if (index_ == runEnd_)
                enter(run_ + 1);
            return *this;
        }
        Iterator operator++(int)
        {
            Iterator before = *this;
            ++*this;
            return before;
        }
        Iterator& operator--();
        // The place of the primitive it reads in the list.
        std::size_t index() const { return index_; }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.index_ == b.index_; }

    private:
        friend class PrimitiveList;
        Iterator(const PrimitiveList* list, std::size_t index);
        // To the first primitive of a run; past the last run, to the end.
        void enter(std::size_t run);

        const PrimitiveList* list_ = nullptr;
        std::size_t run_ = 0;
        std::size_t index_ = 0;
        std::size_t runStart_ = 0;
        std::size_t runEnd_ = 0;
        std::size_t stride_ = 0; // coordinates a primitive of the run takes
        const float* coordinate_ = nullptr;
    };

    PrimitiveList() = default;
    explicit PrimitiveList(const std::vector<Primitive>& primitives);

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    Primitive operator[](std::size_t index) const;
    // As [], but an index past the end throws std::out_of_range.
    Primitive at(std::size_t index) const;
    Primitive front() const { return (*this)[0]; }
    Primitive back() const { return (*this)[size_ - 1]; }
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, size_); }
    Iterator iteratorAt(std::size_t index) const { return Iterator(this, index); }
    std::vector<Primitive> toVector() const;

    void push_back(const Primitive& primitive);
    // Room for `more` dots beyond those held.
    void reserveDots(std::size_t more);
    // Keeps the first `count` primitives.
    void truncate(std::size_t count);
    // Empties the list; its room stays.
    void clear();

    friend bool operator==(const PrimitiveList& a, const PrimitiveList& b);

private:
    // Where a run of primitives of one kind starts, so that a primitive's coordinates are found
    // from its place: lines take four, dots two.
    struct Run {
        std::size_t first = 0;      // the place of its first primitive in the list
        std::size_t coordinate = 0; // the place of that primitive's first coordinate
        Primitive::Kind kind = Primitive::Kind::Line;
    };
    struct Look {
        Primitive::Kind kind = Primitive::Kind::Line;
        Rgb colour;
        int widthPx = 1;
    };

    static std::size_t CoordinatesOf(Primitive::Kind kind) { return kind == Primitive::Kind::Dot ? 2 : 4; }
    std::size_t runOf(std::size_t index) const;
    Primitive make(std::uint32_t lookNumber, const float* coordinates) const
    {
        const Look& look = looks_[lookNumber];
        const bool dot = look.kind == Primitive::Kind::Dot;
        return Primitive{look.kind,
                         coordinates[0],
                         coordinates[1],
                         dot ? coordinates[0] : coordinates[2],
                         dot ? coordinates[1] : coordinates[3],
                         look.colour,
                         look.widthPx};
    }
    std::uint32_t lookOf(const Primitive& primitive);
    std::uint32_t lookAt(std::size_t index) const { return wide_ ? wideLooks_[index] : narrowLooks_[index]; }

    std::vector<Run> runs_;
    std::vector<float> coordinates_;
    std::vector<Look> looks_;
    std::unordered_map<std::uint64_t, std::uint32_t> lookNumbers_;
    std::uint32_t lastLook_ = 0; // points of one type come in runs; their look is asked again
    // Each primitive's look: two bytes while there are few looks, four once there are more.
    std::vector<std::uint16_t> narrowLooks_;
    std::vector<std::uint32_t> wideLooks_;
    bool wide_ = false;
    std::size_t size_ = 0;
};

} // namespace tq
