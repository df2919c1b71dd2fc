#pragma once

// The inner loops of blendTurnedImage: one target row at a time, with a portable form, an SSE2
// form and an AVX2 form chosen by what the processor has.

#include <cstddef>
#include <cstdint>

namespace velmora::qt {

// Source positions are stepped in 16.16 fixed point; weights keep 8 bits of the fraction.
inline constexpr int kTurnedFraction = 16;

// One target row's run of pixels whose four samples all lie in the source area.
struct TurnedRow {
    std::uint32_t* out = nullptr; // the first target pixel
    std::ptrdiff_t outStride = 0; // from a target row to the next, in pixels
    int count = 0;
    int u = 0; // the first pixel's top left sample, fixed point
    int v = 0;
    int du = 0; // the step of the sample per target pixel
    int dv = 0;
    const std::uint32_t* bits = nullptr; // the source's pixels
    std::ptrdiff_t stride = 0;           // in pixels
};

inline int turnedWeight(int position) {
    return (position >> (kTurnedFraction - 8)) & 0xFF;
}

// (a * (256 - w) + b * w) / 256 for each byte of two pixels, rounded down.
inline std::uint32_t lerpPixel(std::uint32_t a, std::uint32_t b, std::uint32_t w) {
    const std::uint32_t rb = ((a & 0xFF00FF) * (256 - w) + (b & 0xFF00FF) * w) >> 8;
    const std::uint32_t ag = (((a >> 8) & 0xFF00FF) * (256 - w) + ((b >> 8) & 0xFF00FF) * w) >> 8;
    return (rb & 0xFF00FF) | ((ag & 0xFF00FF) << 8);
}

// x * a / 255 for each byte, rounded as Qt's raster engine rounds.
inline std::uint32_t byteMul(std::uint32_t x, std::uint32_t a) {
    std::uint32_t rb = (x & 0xFF00FF) * a;
    rb = ((rb + ((rb >> 8) & 0xFF00FF) + 0x800080) >> 8) & 0xFF00FF;
    std::uint32_t ag = ((x >> 8) & 0xFF00FF) * a;
    ag = (ag + ((ag >> 8) & 0xFF00FF) + 0x800080) & 0xFF00FF00;
    return ag | rb;
}

// Samples the source at (u, v) and draws the result over `target`.
inline void blendSample(std::uint32_t& target, const TurnedRow& row, int u, int v) {
    const std::uint32_t* top =
        row.bits + (v >> kTurnedFraction) * row.stride + (u >> kTurnedFraction);
    const std::uint32_t* bottom = top + row.stride;
    const auto wx = static_cast<std::uint32_t>(turnedWeight(u));
    const std::uint32_t source =
        lerpPixel(lerpPixel(top[0], top[1], wx), lerpPixel(bottom[0], bottom[1], wx),
                  static_cast<std::uint32_t>(turnedWeight(v)));
    const std::uint32_t alpha = source >> 24;
    if (alpha == 0xFF) {
        target = source;
    } else if (source != 0) {
        target = source + byteMul(target, 255 - alpha);
    }
}

// Draws pixels [from, row.count) one by one.
inline void blendRowPortable(const TurnedRow& row, int from = 0) {
    for (int i = from; i < row.count; ++i) {
        blendSample(row.out[i], row, row.u + i * row.du, row.v + i * row.dv);
    }
}

// Four pixels at a time where their samples lie side by side in one row. Only where SSE2 is.
void blendRowSse2(const TurnedRow& row);
// Eight pixels at a time where their samples lie side by side, over two rows at most. Only
// where the processor has AVX2.
void blendRowAvx2(const TurnedRow& row);
// Whether blendRowSse2 and blendRowAvx2 may run.
bool hasSse2();
bool hasAvx2();

} // namespace velmora::qt
