// Damaged saves must not make us allocate what they declare. This file replaces the global
// allocation functions of the test program to watch the largest single request.
#include <atomic>
#include <cstdlib>
#include <new>

#include <gtest/gtest.h>
#include <unistd.h>

#include "engine/io/Files.h"
#include "engine/io/RecordFile.h"
#include "TempDir.h"

namespace {
// Off except while largestAllocationDuring() runs its function, so allocations by the test
// framework are not counted.
std::atomic<bool> gWatching{false};
std::atomic<std::size_t> gLargest{0};

// Every operator new below ends up here, so this must not use new itself, or it would call itself
// without end.
void* allocate(std::size_t size) {
    if (gWatching.load(std::memory_order_relaxed)) {
        std::size_t prev = gLargest.load(std::memory_order_relaxed);
        // When another thread stores first, the failed exchange reloads prev. With size 100 and a
        // fresh 300 in place, the loop ends and the larger value stays.
        while (size > prev && !gLargest.compare_exchange_weak(prev, size)) {
        }
    }
    // malloc(0) may return null, which would look like running out of memory, so an empty request
    // takes one byte.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

// Largest single allocation made while `fn` runs.
template <class F>
std::size_t largestAllocationDuring(F&& fn) {
    gLargest = 0;
    gWatching = true;
    fn();
    gWatching = false;
    return gLargest;
}

std::vector<std::uint8_t> le32(std::vector<std::uint8_t> v, std::uint32_t x) {
    // Lowest byte first: 4096, or 0x1000, is appended as 00 10 00 00.
    for (int s = 0; s < 32; s += 8) v.push_back(static_cast<std::uint8_t>(x >> s));
    return v;
}
// Ends with a class name of length 1, "P", so whatever le32() appends is read as the field count.
std::vector<std::uint8_t> header() { return {'Z', 'W', 'R', 'C', 1, 0, 1, 0, 0, 0, 'P'}; }
} // namespace

void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// Memory comes from malloc, so each form of delete has to be replaced as well and hand it back to
// free.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

TEST(RecordFileAllocation, DeclaredSizesDoNotTurnIntoAllocations) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    };
    const std::vector<Case> cases = {
        {"class name 0xFFFFFFFF", le32({'Z', 'W', 'R', 'C', 1, 0}, 0xFFFFFFFF)},
        {"class name just under the limit, then nothing", le32({'Z', 'W', 'R', 'C', 1, 0}, 256)},
        {"4096 fields declared, none present", le32(header(), 4096)},
        {"field count 0xFFFFFFFF", le32(header(), 0xFFFFFFFF)},
        {"string 0xFFFFFFFF", le32({'Z', 'W', 'R', 'C', 1, 0, 1, 0, 0, 0, 'P', 1, 0, 0, 0, 1, 0, 0, 0, 's', 4},
                                   0xFFFFFFFF)},
        {"string of 1 MiB declared, 0 present",
         le32({'Z', 'W', 'R', 'C', 1, 0, 1, 0, 0, 0, 'P', 1, 0, 0, 0, 1, 0, 0, 0, 's', 4}, 1024 * 1024)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        // Starts as true, so the check below passes only if decode() ran and refused the bytes.
        bool decoded = true;
        std::size_t largest = largestAllocationDuring(
            [&] { decoded = zw::RecordFile::decode(c.bytes.data(), c.bytes.size(), &error).has_value(); });
        EXPECT_FALSE(decoded);
        // Reserving room for 4096 fields up front would take at least 4096 bytes, so even that row
        // fails if the declared count is believed.
        EXPECT_LT(largest, 4096u) << error;
    }
}

TEST(RecordFileAllocation, OversizedFileIsNotLoaded) {
    TempDir dir;
    const std::string path = dir.file("big.dat");
    ASSERT_TRUE(zw::writeFileAtomic(path, std::string_view("ZWRC"), nullptr));
    // Extends the file to 64 MiB without writing the data; the first four bytes stay "ZWRC".
    ASSERT_EQ(::truncate(path.c_str(), 64 * 1024 * 1024), 0);
    std::string error;
    bool loaded = true;
    std::size_t largest = largestAllocationDuring([&] { loaded = zw::RecordFile::read(path, &error).has_value(); });
    EXPECT_FALSE(loaded);
    // The limit is a 1024th of the file's size, leaving room for small buffers and the error text
    // but not for the contents.
    EXPECT_LT(largest, 64u * 1024) << error;
}
