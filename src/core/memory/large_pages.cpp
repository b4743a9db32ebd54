#include "core/memory/large_pages.h"

#include <cstdint>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace tq {

namespace {

// Below this an array is a few hundred small pages; advising it would only split the heap's map.
constexpr std::size_t kWorthAdvising = std::size_t(4) << 20;
constexpr std::uintptr_t kLargePage = std::uintptr_t(2) << 20;

} // namespace

void AdviseLargePages(const void* data, std::size_t bytes)
{
#if defined(MADV_HUGEPAGE)
    if (bytes < kWorthAdvising)
        return;
    // Only the whole large pages inside the array: the advice must not reach memory of others.
    const auto begin = (reinterpret_cast<std::uintptr_t>(data) + kLargePage - 1) & ~(kLargePage - 1);
    const auto end = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kLargePage - 1);
    if (end > begin)
        ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
    (void)data;
    (void)bytes;
#endif
}

} // namespace tq
