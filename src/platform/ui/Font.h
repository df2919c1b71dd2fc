#pragma once

#include <string>

namespace velmora::ui {

// A font: the system typeface at a size in points and a weight.
struct Font {
    enum class Weight { light, regular, medium, semibold, bold };

    // The size of ordinary interface text.
    static constexpr double systemFontSize = 13;

    double pointSize = systemFontSize;
    Weight weight = Weight::regular;

    // The system font of `pointSize` and `weight`.
    static constexpr Font system(double pointSize = systemFontSize,
                                 Weight weight = Weight::regular) {
        return Font{pointSize, weight};
    }

    // The face's name without the size ("System-Semibold"), for keys of caches.
    std::string name() const;
    // The weight nearest to `weight` on the platform's scale of font weights (0 regular, 0.23
    // medium, 0.3 semibold, 0.4 bold; negative values are lighter).
    static Weight weightFromScale(double weight);

    friend bool operator==(const Font&, const Font&) = default;
};

} // namespace velmora::ui
