#include "app/ProcessHeap.h"

#include <cstdint>
#include <cstdlib> // defines __GLIBC__ where that is the C library

#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__)
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace zw {

#if defined(__GLIBC__) && !defined(__EMSCRIPTEN__) && !defined(__SANITIZE_ADDRESS__)

void prepareProcessHeap() {
    constexpr std::size_t kMiB = std::size_t{1} << 20;
    constexpr std::size_t kGrowth = 64 * kMiB;
    // Large buffers come from the heap and go back to it, instead of a mapping each that is
    // unmapped when freed and faulted in again by the next load.
    mallopt(M_MMAP_THRESHOLD, static_cast<int>(kGrowth));
    mallopt(M_TRIM_THRESHOLD, static_cast<int>(4 * kGrowth));
    // The heap grows in one step of that size, and that stretch is marked for huge pages: a
    // 2 MB page faults once where 512 small ones would each fault. Pages are only taken when
    // touched, so a run that needs little keeps little.
    mallopt(M_TOP_PAD, static_cast<int>(kGrowth));
    const auto before = reinterpret_cast<std::uintptr_t>(sbrk(0));
    void* volatile probe = std::malloc(kMiB); // more than the heap has spare: it grows now (volatile: kept)
    const auto after = reinterpret_cast<std::uintptr_t>(sbrk(0));
    std::free(probe);
    constexpr std::uintptr_t kHuge = 2 * kMiB;
    const std::uintptr_t from = (before + kHuge - 1) & ~(kHuge - 1);
    if (before != static_cast<std::uintptr_t>(-1) && after > from)
        madvise(reinterpret_cast<void*>(from), after - from, MADV_HUGEPAGE); // refused: small pages, as before
}

#else

void prepareProcessHeap() {}

#endif

} // namespace zw
