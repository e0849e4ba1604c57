/*
 * Runs FillPixels and ReversePixels over buffers padded with guard values, for many lengths and
 * four start offsets, then compares each element. Inside the run it must hold the expected pixel,
 * outside it the guard, so a write that is short, long or shifted shows up at its index.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/gdi/PixelRuns.h"

namespace {

using platform::gdi::FillPixels;
using platform::gdi::ReversePixels;

constexpr uint32_t kGuard = 0xDEADBEEF;
constexpr size_t kSlack = 8; // guard pixels on each side of a run

// Lengths around every vector width and unrolled step (4, 8, 16, 32 pixels), and odd ones.
const size_t kCounts[] = {0,  1,  2,  3,  4,  5,  7,  8,  9,   15,   16,
                          17, 31, 32, 33, 47, 63, 64, 65, 100, 1919, 1920};

TEST(PixelRunsTest, FillSetsExactlyTheRunAtAnyLengthAndAlignment) {
    const uint32_t pixels[] = {0x00000000, 0x00FFFFFF, 0x00123456, 0xFF80FF80};
    for (size_t count : kCounts)
        for (size_t offset = 0; offset < 4; ++offset)
            for (uint32_t pixel : pixels) {
                SCOPED_TRACE(testing::Message() << "count " << count << " offset " << offset
                                                << " pixel " << std::hex << pixel);
                // The run starts at kSlack + offset: count 5 with offset 3 gives 24 elements, the
                // run at 11 to 15 and 8 guards after it.
                std::vector<uint32_t> buffer(count + 2 * kSlack + offset, kGuard);
                FillPixels(buffer.data() + kSlack + offset, count, pixel);
                for (size_t i = 0; i < buffer.size(); ++i) {
                    const bool inside = i >= kSlack + offset && i < kSlack + offset + count;
                    ASSERT_EQ(buffer[i], inside ? pixel : kGuard) << "at " << i;
                }
            }
}

TEST(PixelRunsTest, ReverseCopiesBackwardsAtAnyLengthAndAlignment) {
    for (size_t count : kCounts)
        for (size_t offset = 0; offset < 4; ++offset) {
            SCOPED_TRACE(testing::Message() << "count " << count << " offset " << offset);
            // The source run sits at a different alignment from the destination.
            std::vector<uint32_t> source(count + 2 * kSlack);
            // The product is cut to 32 bits; as the multiplier is odd, different indexes still
            // give different values, so a copy from the wrong place cannot match.
            for (size_t i = 0; i < source.size(); ++i)
                source[i] = static_cast<uint32_t>(i * 2654435761u);
            std::vector<uint32_t> target(count + 2 * kSlack + offset, kGuard);
            // ReversePixels takes the address of the last source pixel. With count 0 this points
            // just before the run, which the slack keeps inside the buffer.
            const uint32_t* last = source.data() + kSlack + count - 1;
            ReversePixels(target.data() + kSlack + offset, last, count);
            for (size_t i = 0; i < target.size(); ++i) {
                if (i < kSlack + offset || i >= kSlack + offset + count) {
                    ASSERT_EQ(target[i], kGuard) << "at " << i;
                    continue;
                }
                // For count 3, k 0 expects source[10] and k 2 expects source[8].
                const size_t k = i - kSlack - offset;
                ASSERT_EQ(target[i], source[kSlack + count - 1 - k]) << "at " << i;
            }
        }
}

} // namespace
