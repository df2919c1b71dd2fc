/*
 * Does arithmetic on values whose kind is known only at run time. Each public function passes a
 * generic lambda to combine, which unpacks both variants and calls it with two operands of one
 * type. The lambda then picks the formula for that type at compile time, field by field for
 * numbers, geometry and colours and by transform operations for the rest. Nothing is clamped, so
 * results may leave the range of their inputs.
 */
#include "platform/ui/AnimationValue.h"

#include <type_traits>

namespace velmora::ui {
namespace {

// The fraction is not limited: from 10 to 20, 0.5 gives 15 and 1.2 gives 22.
double lerp(double a, double b, double f) {
    return a + (b - a) * f;
}

// Visits only `a` and asks `b` for the same type, so `op` never sees mixed operands and needs no
// case for them. When the kinds differ the result is `a` unchanged.
template <typename Op>
AnimationValue combine(const AnimationValue& a, const AnimationValue& b, Op op) {
    return std::visit(
        [&](const auto& x) -> AnimationValue {
            using T = std::decay_t<decltype(x)>;
            const T* y = std::get_if<T>(&b);
            if (y == nullptr) {
                return a;
            }
            return op(x, *y);
        },
        a);
}

} // namespace

AnimationValue interpolate(const AnimationValue& from, const AnimationValue& to, double f) {
    // This check has to come before combine, which would return `from` for mixed kinds at every
    // fraction, so the value would never reach `to`.
    if (from.index() != to.index()) {
        return f < 0.5 ? from : to;
    }
    return combine(from, to, [f](const auto& a, const auto& b) -> AnimationValue {
        using T = std::decay_t<decltype(a)>;
        if constexpr (std::is_same_v<T, double>) {
            return lerp(a, b, f);
        } else if constexpr (std::is_same_v<T, base::Point>) {
            return base::Point{lerp(a.x, b.x, f), lerp(a.y, b.y, f)};
        } else if constexpr (std::is_same_v<T, base::Size>) {
            return base::Size{lerp(a.width, b.width, f), lerp(a.height, b.height, f)};
        } else if constexpr (std::is_same_v<T, base::Rect>) {
            return base::Rect::make(
                lerp(a.origin.x, b.origin.x, f), lerp(a.origin.y, b.origin.y, f),
                lerp(a.size.width, b.size.width, f), lerp(a.size.height, b.size.height, f));
        } else if constexpr (std::is_same_v<T, Color>) {
            return Color{lerp(a.red, b.red, f), lerp(a.green, b.green, f), lerp(a.blue, b.blue, f),
                         lerp(a.alpha, b.alpha, f)};
        } else {
            // The last branch takes whatever kind the tests above leave over, which today is only
            // the transform. A kind added to the variant lands here, and in the same branch of add
            // and subtract, until it gets a test of its own.
            return Transform3D::interpolate(a, b, f);
        }
    });
}

AnimationValue add(const AnimationValue& a, const AnimationValue& b) {
    return combine(a, b, [](const auto& x, const auto& y) -> AnimationValue {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, double>) {
            return x + y;
        } else if constexpr (std::is_same_v<T, base::Point>) {
            return base::Point{x.x + y.x, x.y + y.y};
        } else if constexpr (std::is_same_v<T, base::Size>) {
            return base::Size{x.width + y.width, x.height + y.height};
        } else if constexpr (std::is_same_v<T, base::Rect>) {
            return base::Rect::make(x.origin.x + y.origin.x, x.origin.y + y.origin.y,
                                    x.size.width + y.size.width, x.size.height + y.size.height);
        } else if constexpr (std::is_same_v<T, Color>) {
            // Components can pass 1 here: 0.8 plus 0.5 gives 1.3.
            return Color{x.red + y.red, x.green + y.green, x.blue + y.blue, x.alpha + y.alpha};
        } else {
            // Concatenation depends on the order of its operands, so unlike the sums above,
            // swapping `a` and `b` can change the result.
            return Transform3D::concat(x, y);
        }
    });
}

AnimationValue subtract(const AnimationValue& a, const AnimationValue& b) {
    return combine(a, b, [](const auto& x, const auto& y) -> AnimationValue {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, double>) {
            return x - y;
        } else if constexpr (std::is_same_v<T, base::Point>) {
            return base::Point{x.x - y.x, x.y - y.y};
        } else if constexpr (std::is_same_v<T, base::Size>) {
            return base::Size{x.width - y.width, x.height - y.height};
        } else if constexpr (std::is_same_v<T, base::Rect>) {
            return base::Rect::make(x.origin.x - y.origin.x, x.origin.y - y.origin.y,
                                    x.size.width - y.size.width, x.size.height - y.size.height);
        } else if constexpr (std::is_same_v<T, Color>) {
            return Color{x.red - y.red, x.green - y.green, x.blue - y.blue, x.alpha - y.alpha};
        } else {
            const auto inverse = y.inverted();
            // A transform without an inverse, such as one that scales to zero, cannot be undone,
            // so `a` comes back as it was.
            return inverse ? Transform3D::concat(x, *inverse) : x;
        }
    });
}

} // namespace velmora::ui
