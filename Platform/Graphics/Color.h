#pragma once

// A colour as the application writes it: red, green and blue from 0 to 255
// and an alpha from 0 (transparent) to 1 (opaque), in the device's RGB space.
// Two colours made from the same literals compare equal. Components outside
// their range are clamped when the colour is made.
namespace kit {

class Color {
public:
    constexpr Color() = default;

    static constexpr Color rgb(double red, double green, double blue) { return rgba(red, green, blue, 1); }
    static constexpr Color rgba(double red, double green, double blue, double alpha)
    {
        return Color(clamp(red, kMaxComponent), clamp(green, kMaxComponent), clamp(blue, kMaxComponent), clamp(alpha, 1));
    }
    // A grey: 0 is black, 1 is white.
    static constexpr Color withWhite(double white, double alpha = 1)
    {
        const double level = clamp(white, 1) * kMaxComponent;
        return rgba(level, level, level, alpha);
    }

    static constexpr Color clear() { return rgba(0, 0, 0, 0); }
    static constexpr Color white() { return withWhite(1); }
    static constexpr Color black() { return withWhite(0); }
    static constexpr Color gray() { return withWhite(0.5); }
    static constexpr Color lightGray() { return withWhite(2.0 / 3.0); }
    static constexpr Color darkGray() { return withWhite(1.0 / 3.0); }
    static constexpr Color red() { return rgb(255, 0, 0); }
    static constexpr Color green() { return rgb(0, 255, 0); }
    static constexpr Color blue() { return rgb(0, 0, 255); }
    static constexpr Color yellow() { return rgb(255, 255, 0); }
    static constexpr Color orange() { return rgb(255, 127.5, 0); }

    constexpr double red255() const { return red_; }
    constexpr double green255() const { return green_; }
    constexpr double blue255() const { return blue_; }
    constexpr double alpha() const { return alpha_; }

    // Components from 0 to 1, as cairo takes them.
    constexpr double redUnit() const { return red_ / kMaxComponent; }
    constexpr double greenUnit() const { return green_ / kMaxComponent; }
    constexpr double blueUnit() const { return blue_ / kMaxComponent; }

    constexpr Color withAlpha(double alpha) const { return rgba(red_, green_, blue_, alpha); }
    constexpr bool isClear() const { return alpha_ == 0; }

    constexpr bool operator==(const Color&) const = default;

private:
    static constexpr double kMaxComponent = 255;

    constexpr Color(double red, double green, double blue, double alpha)
        : red_(red), green_(green), blue_(blue), alpha_(alpha)
    {
    }

    // NaN reads as 0.
    static constexpr double clamp(double value, double max) { return !(value >= 0) ? 0 : (value > max ? max : value); }

    double red_ = 0;
    double green_ = 0;
    double blue_ = 0;
    double alpha_ = 0;
};

}
