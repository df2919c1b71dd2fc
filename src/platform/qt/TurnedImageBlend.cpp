#include "platform/qt/TurnedImageBlend.h"

#include "platform/qt/TurnedImageRows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace velmora::qt {
namespace {

constexpr int kFraction = kTurnedFraction;
constexpr double kOne = 1 << kFraction;
// Past this a position no longer fits the fixed-point steps.
constexpr int kLargestSide = 16384;
// A source step per target pixel beyond this (shrinking more than 64 times) is not taken.
constexpr double kLargestStep = 64;

// Where `low <= start + step * (x + 0.5) < high` holds along a row, narrowing [enter, leave).
void narrow(double start, double step, double low, double high, double& enter, double& leave) {
    if (std::abs(step) < 1e-12) {
        if (start + step * 0.5 < low || start + step * 0.5 >= high) {
            leave = enter;
        }
        return;
    }
    double a = (low - start) / step - 0.5;
    double b = (high - start) / step - 0.5;
    if (step < 0) {
        std::swap(a, b);
    }
    enter = std::max(enter, a);
    leave = std::min(leave, b);
}

// Which inner loop the processor allows.
enum class RowKind { portable, sse2, avx2 };

// One area, once the map is known to suit.
void blendArea(QImage& target, const QImage& source, const QRect& from, const QTransform& inverse,
               const QRect& pixels, RowKind kind) {
    const auto* bits = reinterpret_cast<const std::uint32_t*>(source.constBits());
    uchar* const targetBits = target.bits();
    const auto targetStride = static_cast<std::ptrdiff_t>(target.bytesPerLine() / 4);
    const auto stride = static_cast<std::ptrdiff_t>(source.bytesPerLine() / 4);
    const int du = static_cast<int>(std::lround(inverse.m11() * kOne));
    const int dv = static_cast<int>(std::lround(inverse.m12() * kOne));
    // The top left sample must lie in [left, right) × [top, bottom): the other three follow it.
    const std::int64_t left = from.left();
    const std::int64_t right = from.right();
    const std::int64_t top = from.top();
    const std::int64_t bottom = from.bottom();
    const auto inside = [&](std::int64_t u, std::int64_t v) {
        const std::int64_t x = u >> kFraction; // arithmetic: rounds down
        const std::int64_t y = v >> kFraction;
        return x >= left && x < right && y >= top && y < bottom;
    };
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        // A target pixel's centre mapped back, less half a source pixel, is the top left
        // sample: u = rowU + m11 (x + 0.5), v = rowV + m12 (x + 0.5).
        const double rowU = inverse.m21() * (y + 0.5) + inverse.dx() - 0.5;
        const double rowV = inverse.m22() * (y + 0.5) + inverse.dy() - 0.5;
        double enter = pixels.left();
        double leave = pixels.right() + 1;
        narrow(rowU, inverse.m11(), static_cast<double>(left), static_cast<double>(right), enter,
               leave);
        narrow(rowV, inverse.m12(), static_cast<double>(top), static_cast<double>(bottom), enter,
               leave);
        if (leave + 2 <= enter) {
            continue;
        }
        // From an estimate solved in floating point, trimmed by stepping exactly as the drawing
        // steps: the samples of a row lie on a line, so between two inside ends all are inside.
        const int first =
            std::clamp(static_cast<int>(std::floor(enter)) - 1, pixels.left(), pixels.right() + 1);
        const int last =
            std::clamp(static_cast<int>(std::ceil(leave)) + 1, pixels.left(), pixels.right() + 1);
        std::int64_t startU =
            static_cast<std::int64_t>(std::floor((rowU + inverse.m11() * (first + 0.5)) * kOne));
        std::int64_t startV =
            static_cast<std::int64_t>(std::floor((rowV + inverse.m12() * (first + 0.5)) * kOne));
        int x = first;
        while (x < last && !inside(startU, startV)) {
            ++x;
            startU += du;
            startV += dv;
        }
        int count = last - x;
        while (count > 0 && !inside(startU + std::int64_t{count - 1} * du,
                                    startV + std::int64_t{count - 1} * dv)) {
            --count;
        }
        // Inside the area every position fits 32 bits with room for the last step.
        TurnedRow row;
        row.out = reinterpret_cast<std::uint32_t*>(targetBits) + y * targetStride + x;
        row.outStride = targetStride;
        row.count = count;
        row.u = static_cast<int>(startU);
        row.v = static_cast<int>(startV);
        row.du = du;
        row.dv = dv;
        row.bits = bits;
        row.stride = stride;
        switch (kind) {
        case RowKind::avx2:
            blendRowAvx2(row);
            break;
        case RowKind::sse2:
            blendRowSse2(row);
            break;
        case RowKind::portable:
            blendRowPortable(row);
            break;
        }
    }
}

} // namespace

bool blendTurnedImage(QImage& target, const QRect& clip, const QImage& source,
                      const std::vector<QRect>& areas, const QTransform& toTarget,
                      TurnedLoop loop) {
    bool invertible = false;
    const QTransform inverse = toTarget.inverted(&invertible);
    if (!invertible || toTarget.type() == QTransform::TxProject || source.width() > kLargestSide ||
        source.height() > kLargestSide || target.width() > kLargestSide ||
        target.height() > kLargestSide || std::abs(inverse.m11()) > kLargestStep ||
        std::abs(inverse.m12()) > kLargestStep) {
        return false;
    }
    const QRectF reach = toTarget.mapRect(QRectF(source.rect()));
    const double farthest = std::max({std::abs(reach.left()), std::abs(reach.right()),
                                      std::abs(reach.top()), std::abs(reach.bottom())});
    if (!(farthest < 4 * kLargestSide)) {
        return false;
    }
    const QRect visible = clip & target.rect();
    RowKind kind = RowKind::portable;
    if (loop == TurnedLoop::fastest && hasAvx2()) {
        kind = RowKind::avx2;
    } else if (loop != TurnedLoop::portable && hasSse2()) {
        kind = RowKind::sse2;
    }
    for (const QRect& area : areas) {
        const QRect from = area & source.rect();
        const QRect pixels =
            toTarget.mapRect(QRectF(from)).toAlignedRect().adjusted(-1, -1, 1, 1) & visible;
        if (!pixels.isEmpty() && from.width() >= 2 && from.height() >= 2) {
            blendArea(target, source, from, inverse, pixels, kind);
        }
    }
    return true;
}

} // namespace velmora::qt
