/*
 * Blends a row of bilinear samples over the target four pixels at a time, using 16-bit lanes.
 * blendRowSse2 steps the positions and extracts the weights, bilinear4 mixes the neighbours and
 * blend4 composes the result. Groups that do not suit, and the pixels left at the end, go through
 * blendSample, whose arithmetic the lanes repeat, so premultiplied pixels come out the same either
 * way. A build without SSE2 forwards to the portable loop.
 */
#include "platform/qt/TurnedImageRows.h"

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#include <xmmintrin.h>
#endif

namespace velmora::qt {

#if defined(__SSE2__)
namespace {

// Asks for the cache line `pixels` past `from`, which may lie beyond the image: a prefetch never
// faults, and the address is formed as an integer rather than as a pointer past the pixels.
void prefetch(const std::uint32_t* from, std::ptrdiff_t pixels) {
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(from) +
                                               static_cast<std::uintptr_t>(pixels * 4)),
                 _MM_HINT_T0);
}

// Four 32-bit weights widened to the 16-bit lanes of two pixels: the first two or the last two.
__m128i laneWeights(__m128i weights, bool last) {
    // Weights a, b, c, d become a a b b c c d d, then four lanes of a and four of b, or of c and
    // d. They stay within 255, so the signed pack does not saturate.
    __m128i w = _mm_packs_epi32(weights, weights);
    w = _mm_unpacklo_epi16(w, w);
    return last ? _mm_unpackhi_epi32(w, w) : _mm_unpacklo_epi32(w, w);
}

// With w from 0 to 255 the sum is at most 255 * 256 = 65280, which fits an unsigned lane, hence
// the logical shift. For a = 100, b = 200, w = 64 it gives (19200 + 12800) / 256 = 125.
__m128i lerp16(__m128i a, __m128i b, __m128i w) {
    const __m128i full = _mm_set1_epi16(256);
    return _mm_srli_epi16(
        _mm_add_epi16(_mm_mullo_epi16(a, _mm_sub_epi16(full, w)), _mm_mullo_epi16(b, w)), 8);
}

// Source over target for two pixels in 16-bit lanes.
__m128i over16(__m128i source, __m128i target) {
    // 0xFF picks lane 3, the alpha, for all four lanes of each pixel.
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(source, 0xFF), 0xFF);
    __m128i t = _mm_mullo_epi16(target, _mm_sub_epi16(_mm_set1_epi16(255), alpha));
    // Divides by 255 with rounding, as byteMul does: 200 * 100 = 20000, plus 78 plus 128 is 20206,
    // and shifted by 8 gives 78.
    t = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), _mm_set1_epi16(0x80)),
                       8);
    return _mm_add_epi16(source, t);
}

__m128i load(const std::uint32_t* p) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Four pixels whose top left samples are top[0..3].
__m128i bilinear4(const std::uint32_t* top, const std::uint32_t* bottom, __m128i fx, __m128i fy) {
    const __m128i zero = _mm_setzero_si128();
    // Each row is read from top[0] to top[4], the fifth being the last pixel's right neighbour.
    // The loads overlap by one pixel shift, so they cannot all be aligned.
    const __m128i tl = load(top);
    const __m128i tr = load(top + 1);
    const __m128i bl = load(bottom);
    const __m128i br = load(bottom + 1);
    const __m128i fxFirst = laneWeights(fx, false);
    const __m128i fxLast = laneWeights(fx, true);
    const __m128i topFirst =
        lerp16(_mm_unpacklo_epi8(tl, zero), _mm_unpacklo_epi8(tr, zero), fxFirst);
    const __m128i topLast =
        lerp16(_mm_unpackhi_epi8(tl, zero), _mm_unpackhi_epi8(tr, zero), fxLast);
    const __m128i bottomFirst =
        lerp16(_mm_unpacklo_epi8(bl, zero), _mm_unpacklo_epi8(br, zero), fxFirst);
    const __m128i bottomLast =
        lerp16(_mm_unpackhi_epi8(bl, zero), _mm_unpackhi_epi8(br, zero), fxLast);
    // Across first, then down, as in blendSample: each step rounds down, so another order could
    // give other bytes.
    return _mm_packus_epi16(lerp16(topFirst, bottomFirst, laneWeights(fy, false)),
                            lerp16(topLast, bottomLast, laneWeights(fy, true)));
}

void blend4(std::uint32_t* target, __m128i source) {
    const __m128i zero = _mm_setzero_si128();
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(source, zero)) == 0xFFFF) {
        return;
    }
    const __m128i opaque = _mm_set1_epi32(0xFF);
    if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_srli_epi32(source, 24), opaque)) == 0xFFFF) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(target), source);
        return;
    }
    // Mixed groups need no case per pixel: an opaque source multiplies the target by 0, and a
    // clear one by 255, which gives the target back.
    const __m128i below = load(target);
    const __m128i first = over16(_mm_unpacklo_epi8(source, zero), _mm_unpacklo_epi8(below, zero));
    const __m128i last = over16(_mm_unpackhi_epi8(source, zero), _mm_unpackhi_epi8(below, zero));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(target), _mm_packus_epi16(first, last));
}

} // namespace

bool hasSse2() {
    return true;
}

void blendRowSse2(const TurnedRow& row) {
    constexpr int f = kTurnedFraction;
    const int du = row.du;
    const int dv = row.dv;
    const __m128i uSteps = _mm_set_epi32(3 * du, 2 * du, du, 0);
    const __m128i vSteps = _mm_set_epi32(3 * dv, 2 * dv, dv, 0);
    const __m128i weightMask = _mm_set1_epi32(0xFF);
    int i = 0;
    // A count of 10 takes groups at 0 and 4 and leaves pixels 8 and 9 to the portable loop.
    for (; i + 4 <= row.count; i += 4) {
        const int u = row.u + i * du;
        const int v = row.v + i * dv;
        const int x0 = u >> f;
        const int y0 = v >> f;
        // The loads need consecutive columns: from u = 0 with du = 65000 the second pixel is still
        // in column 0, so the group goes one by one. v moves in one direction, so checking its
        // last position covers the two between.
        if (((u + du) >> f) != x0 + 1 || ((u + 2 * du) >> f) != x0 + 2 ||
            ((u + 3 * du) >> f) != x0 + 3 || ((v + 3 * dv) >> f) != y0) {
            for (int k = 0; k < 4; ++k) {
                blendSample(row.out[i + k], row, u + k * du, v + k * dv);
            }
            continue;
        }
        const std::uint32_t* top = row.bits + y0 * row.stride + x0;
        // What the next rows reach first, which no prefetcher foresees: the source rows below
        // and the target row below.
        prefetch(top, 4 * row.stride);
        prefetch(row.out + i, row.outStride);
        const __m128i us = _mm_add_epi32(_mm_set1_epi32(u), uSteps);
        const __m128i vs = _mm_add_epi32(_mm_set1_epi32(v), vSteps);
        // Shifting by 8 and masking keeps the top 8 bits of the fraction, like turnedWeight: 2.5
        // is 0x28000 and gives 0x80, one half.
        blend4(row.out + i, bilinear4(top, top + row.stride,
                                      _mm_and_si128(_mm_srli_epi32(us, f - 8), weightMask),
                                      _mm_and_si128(_mm_srli_epi32(vs, f - 8), weightMask)));
    }
    blendRowPortable(row, i);
}

#else

bool hasSse2() {
    return false;
}

void blendRowSse2(const TurnedRow& row) {
    blendRowPortable(row);
}

#endif

} // namespace velmora::qt
