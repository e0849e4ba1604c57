// The two row operations that every frame spends its time in, written to run at the speed of
// the machine's memory whatever the compiler's optimisation level:
//
//   FillPixels      n pixels of one value, as FillRect and PatBlt lay down a solid brush;
//   ReversePixels   n pixels copied in reverse order, as a same-size left-right mirrored
//                   StretchBlt copies each row.
//
// Plain copies need nothing of the kind: memcpy and memmove already run at full speed.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform::gdi {

// Sets `count` pixels from `to` on to `pixel`.
void FillPixels(uint32_t* to, size_t count, uint32_t pixel);

// Copies `count` pixels so that to[k] = last[-k]: `last` points at the last source pixel of
// the run, which is read backwards. The two runs must not overlap.
void ReversePixels(uint32_t* to, const uint32_t* last, size_t count);

} // namespace platform::gdi
