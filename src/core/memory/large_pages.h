#pragma once
// The arrays of a large points file (its bytes, its points, their dots, the tests of a fit and
// their residuals) run to tens of megabytes each and are filled front to back at once. Each page
// the kernel maps on first touch costs a fault; with its 4 KiB pages, a fit of a million points
// spends a third of its time there. Asked, the kernel backs such an array with 2 MiB pages where
// it has them, one fault for 512 small ones. A hint only: where the kernel declines, nothing
// changes but the speed.

#include <cstddef>

namespace tq {

// Asks for large pages under `bytes` bytes from `data` on, when they are enough to matter.
void AdviseLargePages(const void* data, std::size_t bytes);

// `reserve(count)` of a vector or string, its room advised for large pages.
template <typename Container>
void ReserveLarge(Container& container, std::size_t count)
{
    container.reserve(count);
    AdviseLargePages(container.data(), container.capacity() * sizeof(*container.data()));
}

} // namespace tq
