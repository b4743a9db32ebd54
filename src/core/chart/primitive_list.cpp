/*
 * Stores primitives compactly. Coordinates go in one float array, with runs marking where the kind
 * changes, so a primitive's coordinates are found from its index. Each primitive keeps only a look
 * number into a table of distinct combinations of kind, colour and width. push_back finds or adds
 * the look and extends the current run or starts a new one, and reading rebuilds a whole Primitive
 * from its look and coordinates. Iterators search the runs only when built and then step by a
 * fixed stride. Look numbers are held in 16 bits until the table passes 65536 entries, when all
 * are copied to 32 bits.
 */
#include "core/chart/primitive_list.h"

#include "core/memory/large_pages.h"

#include <algorithm>
#include <stdexcept>

namespace tq {

Rgb Rgb::FromPacked(std::uint32_t packed)
{
    // Red is the low byte: 255 unpacks to pure red, 65280 to pure green.
    return Rgb{static_cast<std::uint8_t>(packed & 0xFF), static_cast<std::uint8_t>((packed >> 8) & 0xFF),
               static_cast<std::uint8_t>((packed >> 16) & 0xFF)};
}

std::uint32_t Rgb::packed() const
{
    return std::uint32_t(red) + 256u * green + 65536u * blue;
}

PrimitiveList::Iterator::Iterator(const PrimitiveList* list, std::size_t index) : list_(list)
{
    // An index at or past the end goes straight to the end state.
    enter(index < list->size_ ? list->runOf(index) : list->runs_.size());
    if (index < list->size_) {
        // enter sets the iterator on the run's first primitive, so it steps forward within the
        // run: index 7 in a dot run starting at 5 moves the pointer 4 floats.
        coordinate_ += (index - runStart_) * stride_;
        index_ = index;
    }
}

void PrimitiveList::Iterator::enter(std::size_t run)
{
    run_ = run;
    if (run >= list_->runs_.size()) {
        // Equality compares only the index, so this end state matches any iterator that stepped up
        // to size_.
        index_ = runStart_ = runEnd_ = list_->size_;
        stride_ = 0;
        coordinate_ = nullptr;
        return;
    }
    const Run& entered = list_->runs_[run];
    index_ = runStart_ = entered.first;
    runEnd_ = run + 1 < list_->runs_.size() ? list_->runs_[run + 1].first : list_->size_;
    stride_ = CoordinatesOf(entered.kind);
    coordinate_ = list_->coordinates_.data() + entered.coordinate;
}

PrimitiveList::Iterator& PrimitiveList::Iterator::operator--()
{
    // From the end, run_ equals the number of runs and runStart_ equals size_, so this enters the
    // last run; in every case it lands just past the entered run's last primitive before the
    // shared decrement.
    if (index_ == runStart_) {
        enter(run_ - 1);
        coordinate_ += (runEnd_ - runStart_) * stride_;
        index_ = runEnd_;
    }
    --index_;
    coordinate_ -= stride_;
    return *this;
}

PrimitiveList::PrimitiveList(const std::vector<Primitive>& primitives)
{
    for (const Primitive& primitive : primitives)
        push_back(primitive);
}

std::size_t PrimitiveList::runOf(std::size_t index) const
{
    // Runs are sorted by first index, so the index belongs to the last run that starts at or
    // before it.
    const auto after = std::upper_bound(runs_.begin(), runs_.end(), index,
                                        [](std::size_t wanted, const Run& run) { return wanted < run.first; });
    return after == runs_.begin() ? 0 : std::size_t(after - runs_.begin()) - 1;
}

std::uint32_t PrimitiveList::lookOf(const Primitive& primitive)
{
    auto same = [&primitive](const Look& look) {
        return look.kind == primitive.kind && look.colour == primitive.colour && look.widthPx == primitive.widthPx;
    };
    // Consecutive primitives usually share a look, so the one found last is tried first.
    if (lastLook_ < looks_.size() && same(looks_[lastLook_]))
        return lastLook_;
    // A chart has a handful of looks: looking through them costs less than hashing.
    constexpr std::size_t kFew = 16;
    // While there are at most 16 looks a linear scan comes first, but every new look still goes
    // into the map, so it is complete once the table grows.
    if (looks_.size() <= kFew) {
        const auto found = std::find_if(looks_.begin(), looks_.end(), same);
        if (found != looks_.end())
            return lastLook_ = std::uint32_t(found - looks_.begin());
    }
    // Kind sits at bit 56, the 24-bit colour at bits 32 to 55 and the width in the low 32 bits, so
    // different looks get different keys.
    const std::uint64_t key = (std::uint64_t(primitive.kind == Primitive::Kind::Dot) << 56) |
                              (std::uint64_t(primitive.colour.packed()) << 32) | std::uint32_t(primitive.widthPx);
    const auto [place, added] = lookNumbers_.try_emplace(key, std::uint32_t(looks_.size()));
    if (added) {
        looks_.push_back(Look{primitive.kind, primitive.colour, primitive.widthPx});
        // The look numbered 65536 no longer fits 16 bits, so every stored number is widened once
        // and the narrow storage is released.
        if (looks_.size() > 0x10000 && !wide_) {
            wideLooks_.assign(narrowLooks_.begin(), narrowLooks_.end());
            narrowLooks_ = {};
            wide_ = true;
        }
    }
    return lastLook_ = place->second;
}

Primitive PrimitiveList::operator[](std::size_t index) const
{
    const Run& run = runs_[runOf(index)];
    // The run gives its first coordinate, and the primitive's offset from it is its place in the
    // run times 2 or 4.
    return make(lookAt(index), coordinates_.data() + run.coordinate + (index - run.first) * CoordinatesOf(run.kind));
}

Primitive PrimitiveList::at(std::size_t index) const
{
    if (index >= size_)
        throw std::out_of_range("no primitive at that place");
    return (*this)[index];
}

std::vector<Primitive> PrimitiveList::toVector() const
{
    std::vector<Primitive> primitives;
    primitives.reserve(size_);
    for (const Primitive& primitive : *this)
        primitives.push_back(primitive);
    return primitives;
}

void PrimitiveList::push_back(const Primitive& primitive)
{
    const std::uint32_t look = lookOf(primitive);
    if (!wide_)
        narrowLooks_.push_back(std::uint16_t(look));
    else
        wideLooks_.push_back(look);
    // A new run starts only when the kind changes, so a thousand dots in a row make a single run.
    if (runs_.empty() || runs_.back().kind != primitive.kind)
        runs_.push_back(Run{size_, coordinates_.size(), primitive.kind});
    coordinates_.push_back(primitive.x1);
    coordinates_.push_back(primitive.y1);
    if (primitive.kind == Primitive::Kind::Line) {
        coordinates_.push_back(primitive.x2);
        coordinates_.push_back(primitive.y2);
    }
    ++size_;
}

void PrimitiveList::reserveDots(std::size_t more)
{
    // Only room for dots is reserved: two floats and one look number each.
    ReserveLarge(coordinates_, coordinates_.size() + CoordinatesOf(Primitive::Kind::Dot) * more);
    if (!wide_)
        ReserveLarge(narrowLooks_, narrowLooks_.size() + more);
    else
        ReserveLarge(wideLooks_, wideLooks_.size() + more);
}

void PrimitiveList::truncate(std::size_t count)
{
    if (count >= size_)
        return;
    // The run holding the first dropped primitive decides where the coordinates stop.
    const std::size_t run = runOf(count);
    const Run& cut = runs_[run];
    coordinates_.resize(cut.coordinate + (count - cut.first) * CoordinatesOf(cut.kind));
    // A cut on that run's first primitive removes the whole run; otherwise the run stays,
    // shortened.
    runs_.erase(runs_.begin() + std::ptrdiff_t(count == cut.first ? run : run + 1), runs_.end());
    // The look table keeps looks no longer used; only the per-primitive numbers are cut.
    if (!wide_)
        narrowLooks_.resize(count);
    else
        wideLooks_.resize(count);
    size_ = count;
}

void PrimitiveList::clear()
{
    // The room stays: a chart cleared is most often drawn again at once, as large as before.
    runs_.clear();
    coordinates_.clear();
    looks_.clear();
    lookNumbers_.clear();
    narrowLooks_.clear();
    wideLooks_.clear();
    // With the look table emptied, look numbers fit 16 bits again.
    wide_ = false;
    size_ = 0;
}

bool operator==(const PrimitiveList& a, const PrimitiveList& b)
{
    // Compares primitive by primitive, so two lists with the same content but different run or
    // look tables are equal.
    return a.size_ == b.size_ && std::equal(a.begin(), a.end(), b.begin());
}

} // namespace tq
