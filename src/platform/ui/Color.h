#pragma once

namespace velmora::ui {

// A colour with red, green, blue and alpha components from 0 to 1 (sRGB).
struct Color {
    double red = 0;
    double green = 0;
    double blue = 0;
    double alpha = 1;

    // A grey of brightness `white` (0 black, 1 white).
    static constexpr Color white(double white, double alpha = 1) {
        return Color{white, white, white, alpha};
    }
    // A colour from its components.
    static constexpr Color rgb(double red, double green, double blue, double alpha = 1) {
        return Color{red, green, blue, alpha};
    }
    // Fully transparent.
    static constexpr Color clear() { return Color{0, 0, 0, 0}; }

    // Ordinary text.
    static constexpr Color label() { return white(0, 0.85); }
    // The background of ordinary windows.
    static constexpr Color windowBackground() { return white(0.93); }

    friend bool operator==(const Color&, const Color&) = default;
};

} // namespace velmora::ui
