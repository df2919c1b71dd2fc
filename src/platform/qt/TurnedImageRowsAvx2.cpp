#include "platform/qt/TurnedImageRows.h"

#include <algorithm>
#include <cstdint>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define VELMORA_TURNED_AVX2 1
#include <immintrin.h>
#endif

namespace velmora::qt {

#if defined(VELMORA_TURNED_AVX2)
namespace {

// Asks for the cache line `pixels` past `from`, which may lie beyond the image: a prefetch never
// faults, and the address is formed as an integer rather than as a pointer past the pixels.
void prefetch(const std::uint32_t* from, std::ptrdiff_t pixels) {
    _mm_prefetch(reinterpret_cast<const char*>(reinterpret_cast<std::uintptr_t>(from) +
                                               static_cast<std::uintptr_t>(pixels * 4)),
                 _MM_HINT_T0);
}

#define VELMORA_AVX2_FUNCTION __attribute__((target("avx2")))

// Per lane a weight w of 0 to 64 as the byte pair (64 - w, w) in both 16-bit halves, for
// multiplying interleaved neighbours and adding them in one step.
VELMORA_AVX2_FUNCTION __m256i pairWeights(__m256i w) {
    const __m256i pair =
        _mm256_add_epi32(_mm256_sub_epi32(_mm256_slli_epi32(w, 8), w), _mm256_set1_epi32(64));
    return _mm256_or_si256(pair, _mm256_slli_epi32(pair, 16));
}

// Per lane a 32-bit value in both 16-bit halves.
VELMORA_AVX2_FUNCTION __m256i bothHalves(__m256i value) {
    return _mm256_or_si256(value, _mm256_slli_epi32(value, 16));
}

// Source over target in 16-bit lanes.
VELMORA_AVX2_FUNCTION __m256i over16(__m256i source, __m256i target) {
    const __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(source, 0xFF), 0xFF);
    __m256i t = _mm256_mullo_epi16(target, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha));
    t = _mm256_srli_epi16(
        _mm256_add_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), _mm256_set1_epi16(0x80)), 8);
    return _mm256_add_epi16(source, t);
}

VELMORA_AVX2_FUNCTION __m256i load(const std::uint32_t* p) {
    return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
}

// Eight pixels from their four samples each, with weights of 6 bits (64 steps, four times the
// steps of Qt's own turned path): horizontal neighbours are multiplied and added in one step,
// the rows are then mixed by a rounding high multiply.
VELMORA_AVX2_FUNCTION __m256i bilinear8(__m256i tl, __m256i tr, __m256i bl, __m256i br, __m256i fx,
                                        __m256i fy) {
    // Unpacking bytes works within each 128-bit half: the low unpack holds pixels 0, 1, 4, 5
    // and the high one pixels 2, 3, 6, 7, which the 32-bit unpacks of the weights match.
    const __m256i wx = pairWeights(fx);
    const __m256i wxLow = _mm256_unpacklo_epi32(wx, wx);
    const __m256i wxHigh = _mm256_unpackhi_epi32(wx, wx);
    const __m256i wy = bothHalves(_mm256_slli_epi32(fy, 9)); // w / 64 as a fraction of 2^15
    const __m256i wyLow = _mm256_unpacklo_epi32(wy, wy);
    const __m256i wyHigh = _mm256_unpackhi_epi32(wy, wy);
    const __m256i topLow = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(tl, tr), wxLow);
    const __m256i topHigh = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(tl, tr), wxHigh);
    const __m256i bottomLow = _mm256_maddubs_epi16(_mm256_unpacklo_epi8(bl, br), wxLow);
    const __m256i bottomHigh = _mm256_maddubs_epi16(_mm256_unpackhi_epi8(bl, br), wxHigh);
    const __m256i half = _mm256_set1_epi16(32);
    const __m256i low =
        _mm256_add_epi16(topLow, _mm256_mulhrs_epi16(_mm256_sub_epi16(bottomLow, topLow), wyLow));
    const __m256i high = _mm256_add_epi16(
        topHigh, _mm256_mulhrs_epi16(_mm256_sub_epi16(bottomHigh, topHigh), wyHigh));
    return _mm256_packus_epi16(_mm256_srli_epi16(_mm256_add_epi16(low, half), 6),
                               _mm256_srli_epi16(_mm256_add_epi16(high, half), 6));
}

VELMORA_AVX2_FUNCTION void blend8(std::uint32_t* target, __m256i source) {
    if (_mm256_testz_si256(source, source) != 0) {
        return;
    }
    const __m256i opaque = _mm256_set1_epi32(0xFF);
    if (_mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_srli_epi32(source, 24), opaque)) == -1) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(target), source);
        return;
    }
    const __m256i zero = _mm256_setzero_si256();
    const __m256i below = load(target);
    const __m256i low =
        over16(_mm256_unpacklo_epi8(source, zero), _mm256_unpacklo_epi8(below, zero));
    const __m256i high =
        over16(_mm256_unpackhi_epi8(source, zero), _mm256_unpackhi_epi8(below, zero));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(target), _mm256_packus_epi16(low, high));
}

} // namespace

bool hasAvx2() {
    return __builtin_cpu_supports("avx2") != 0;
}

VELMORA_AVX2_FUNCTION void blendRowAvx2(const TurnedRow& row) {
    constexpr int f = kTurnedFraction;
    const int du = row.du;
    const int dv = row.dv;
    const __m256i lanes = _mm256_set_epi32(7, 6, 5, 4, 3, 2, 1, 0);
    const __m256i uSteps = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(du));
    const __m256i vSteps = _mm256_mullo_epi32(lanes, _mm256_set1_epi32(dv));
    const __m256i weightMask = _mm256_set1_epi32(0x3F);
    int i = 0;
    for (; i + 8 <= row.count; i += 8) {
        const int u = row.u + i * du;
        const int v = row.v + i * dv;
        const __m256i us = _mm256_add_epi32(_mm256_set1_epi32(u), uSteps);
        const __m256i vs = _mm256_add_epi32(_mm256_set1_epi32(v), vSteps);
        const int x0 = u >> f;
        const int first = v >> f;
        const int last = (v + 7 * dv) >> f;
        const int base = std::min(first, last);
        // Side by side, over two source rows at most: a slight turn has them nearly everywhere.
        const __m256i xs = _mm256_srli_epi32(us, f);
        const bool sideBySide = _mm256_movemask_epi8(_mm256_cmpeq_epi32(
                                    xs, _mm256_add_epi32(_mm256_set1_epi32(x0), lanes))) == -1 &&
                                std::max(first, last) - base <= 1;
        if (!sideBySide) {
            for (int k = 0; k < 8; ++k) {
                blendSample(row.out[i + k], row, u + k * du, v + k * dv);
            }
            continue;
        }
        const std::uint32_t* top = row.bits + base * row.stride + x0;
        const std::uint32_t* next = top + row.stride;
        // What the next rows reach first, which no prefetcher foresees: the source rows below
        // and the target row below.
        prefetch(next, 3 * row.stride);
        prefetch(row.out + i, row.outStride);
        __m256i tl = load(top);
        __m256i tr = load(top + 1);
        __m256i bl = load(next);
        __m256i br = load(next + 1);
        if (first != last) {
            // Lanes one row further down take their samples from the next pair of rows, which
            // exists since their own top left sample lies inside the area.
            const __m256i lower =
                _mm256_cmpgt_epi32(_mm256_srli_epi32(vs, f), _mm256_set1_epi32(base));
            const std::uint32_t* after = next + row.stride;
            tl = _mm256_blendv_epi8(tl, bl, lower);
            tr = _mm256_blendv_epi8(tr, br, lower);
            bl = _mm256_blendv_epi8(bl, load(after), lower);
            br = _mm256_blendv_epi8(br, load(after + 1), lower);
        }
        blend8(row.out + i,
               bilinear8(tl, tr, bl, br, _mm256_and_si256(_mm256_srli_epi32(us, f - 6), weightMask),
                         _mm256_and_si256(_mm256_srli_epi32(vs, f - 6), weightMask)));
    }
    blendRowPortable(row, i);
}

#undef VELMORA_AVX2_FUNCTION

#else

bool hasAvx2() {
    return false;
}

void blendRowAvx2(const TurnedRow& row) {
    blendRowPortable(row);
}

#endif

} // namespace velmora::qt
