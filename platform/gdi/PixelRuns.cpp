#include "platform/gdi/PixelRuns.h"

#include <cwchar>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define PIXEL_RUNS_X86 1
#endif

namespace platform::gdi {

void FillPixels(uint32_t* to, size_t count, uint32_t pixel) {
    // The C library's wide-character fill is a 32-bit fill chosen for the processor it runs on
    // (the widest vector stores the machine has), where a loop of ours would get what the
    // compiler was told to assume: at best 16-byte stores, and at -O2 no vectors at all.
    static_assert(sizeof(wchar_t) == sizeof(uint32_t), "wmemset must fill 32-bit units");
    wmemset(reinterpret_cast<wchar_t*>(to), static_cast<wchar_t>(pixel), count);
}

namespace {

void ReverseScalar(uint32_t* to, const uint32_t* last, size_t count) {
    for (size_t k = 0; k < count; ++k)
        to[k] = *(last - k);
}

#if PIXEL_RUNS_X86

// Four pixels a step, reversed within a 16-byte register: SSE2 is part of every x86-64
// processor. Four registers per turn keep the loads and stores in flight.
void ReverseSse2(uint32_t* to, const uint32_t* last, size_t count) {
    size_t k = 0;
    constexpr int kReverse = _MM_SHUFFLE(0, 1, 2, 3);
    for (; k + 16 <= count; k += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last - k - 3));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last - k - 7));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last - k - 11));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last - k - 15));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), _mm_shuffle_epi32(a, kReverse));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k + 4), _mm_shuffle_epi32(b, kReverse));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k + 8), _mm_shuffle_epi32(c, kReverse));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k + 12), _mm_shuffle_epi32(d, kReverse));
    }
    for (; k + 4 <= count; k += 4) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(last - k - 3));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(to + k), _mm_shuffle_epi32(a, kReverse));
    }
    ReverseScalar(to + k, last - k, count - k);
}

// Eight pixels a step in a 32-byte register, on processors that have AVX2 (checked at run
// time, so the program still runs on those that do not).
__attribute__((target("avx2"))) void ReverseAvx2(uint32_t* to, const uint32_t* last, size_t count) {
    size_t k = 0;
    const __m256i reverse = _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    for (; k + 32 <= count; k += 32) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(last - k - 7));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(last - k - 15));
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(last - k - 23));
        const __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(last - k - 31));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + k),
                            _mm256_permutevar8x32_epi32(a, reverse));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + k + 8),
                            _mm256_permutevar8x32_epi32(b, reverse));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + k + 16),
                            _mm256_permutevar8x32_epi32(c, reverse));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + k + 24),
                            _mm256_permutevar8x32_epi32(d, reverse));
    }
    for (; k + 8 <= count; k += 8) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(last - k - 7));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(to + k),
                            _mm256_permutevar8x32_epi32(a, reverse));
    }
    ReverseSse2(to + k, last - k, count - k);
}

using ReverseFunction = void (*)(uint32_t*, const uint32_t*, size_t);

ReverseFunction ChooseReverse() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") ? ReverseAvx2 : ReverseSse2;
}

#endif

} // namespace

void ReversePixels(uint32_t* to, const uint32_t* last, size_t count) {
#if PIXEL_RUNS_X86
    static const ReverseFunction reverse = ChooseReverse();
    reverse(to, last, count);
#else
    ReverseScalar(to, last, count);
#endif
}

} // namespace platform::gdi
