// The stored form of the library's string table ("TimeStrings" resource number 1).
//
// All integers are 32-bit little-endian:
//   offset 0     marker 0x7FFFFFFF
//   offset 4     entry count (111)
//   offset 8     for each entry: its length in bytes, then the offset of its first byte counted
//                from the start of the text area
//   8 + 8 * n    text area: the entries' bytes back to back, without terminators, the block
//                padded with zero bytes to a multiple of 4
//
// BuildTimeStringsBlock makes that form at compile time from a list of texts; the readers
// below decode it and check every access against the block's size.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace timestrings {

constexpr uint32_t kMarker = 0x7FFFFFFF;
constexpr uint32_t kEntryCount = 111;
constexpr size_t kHeaderSize = 8;
constexpr size_t kIndexEntrySize = 8;

constexpr size_t TextAreaOffset(size_t count) {
    return kHeaderSize + kIndexEntrySize * count;
}

template <size_t N> constexpr size_t BlockSize(const std::array<std::string_view, N>& entries) {
    size_t size = TextAreaOffset(N);
    for (std::string_view entry : entries) {
        size += entry.size();
    }
    return (size + 3) / 4 * 4;
}

constexpr void PutWord(unsigned char* at, uint32_t value) {
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
    at[2] = static_cast<unsigned char>(value >> 16);
    at[3] = static_cast<unsigned char>(value >> 24);
}

constexpr uint32_t GetWord(const unsigned char* at) {
    return static_cast<uint32_t>(at[0]) | static_cast<uint32_t>(at[1]) << 8 |
           static_cast<uint32_t>(at[2]) << 16 | static_cast<uint32_t>(at[3]) << 24;
}

// The stored form of `entries`. `count` and `marker` are written as given, so a test can make
// a block that the library must reject; Size must be BlockSize(entries).
template <size_t Size, size_t N>
constexpr std::array<unsigned char, Size> BuildBlock(const std::array<std::string_view, N>& entries,
                                                     uint32_t count = N,
                                                     uint32_t marker = kMarker) {
    std::array<unsigned char, Size> block{};
    PutWord(block.data(), marker);
    PutWord(block.data() + 4, count);
    size_t textOffset = 0;
    for (size_t i = 0; i < N; ++i) {
        unsigned char* index = block.data() + TextAreaOffset(i);
        PutWord(index, static_cast<uint32_t>(entries[i].size()));
        PutWord(index + 4, static_cast<uint32_t>(textOffset));
        for (size_t c = 0; c < entries[i].size(); ++c) {
            block[TextAreaOffset(N) + textOffset + c] = static_cast<unsigned char>(entries[i][c]);
        }
        textOffset += entries[i].size();
    }
    return block;
}

// True when `block` of `size` bytes has the marker and the count of the library's table.
inline bool IsValidBlock(const unsigned char* block, size_t size) {
    return block != nullptr && size >= TextAreaOffset(kEntryCount) && GetWord(block) == kMarker &&
           GetWord(block + 4) == kEntryCount;
}

// Entry `entry` (0..110) of a valid block; an entry whose bytes would lie outside the block
// reads as empty.
inline std::string_view Entry(const unsigned char* block, size_t size, uint32_t entry) {
    const unsigned char* index = block + TextAreaOffset(entry);
    uint64_t length = GetWord(index);
    uint64_t start = TextAreaOffset(kEntryCount) + static_cast<uint64_t>(GetWord(index + 4));
    if (start > size || length > size - start) {
        return {};
    }
    return {reinterpret_cast<const char*>(block + start), static_cast<size_t>(length)};
}

} // namespace timestrings
