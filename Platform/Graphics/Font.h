#pragma once

#include <memory>
#include <string>
#include <string_view>

typedef struct _PangoFontDescription PangoFontDescription;

// A font as the views ask for it: the system font, the bold system font or a
// font by name, at a size in points. Every font is drawn with one family,
// Noto Sans CJK SC, which covers the Chinese texts; bold system fonts and named
// fonts whose name says "Bold" (such as "Helvetica-Bold") use its bold face.
//
// Noto Sans CJK's own line height is about 1.45 to 1.57 times its size, much
// taller than the phone's system font; kit measures and draws every line at
// lineHeight() = 1.2 × the size instead, so that labels sized to fit their
// text are as high as the layouts expect.
namespace kit {

class Font {
public:
    enum class Weight { Regular, Bold };

    static constexpr const char* kFamily = "Noto Sans CJK SC";
    static constexpr double kLineHeightFactor = 1.2;

    static Font systemFont(double pointSize);
    static Font boldSystemFont(double pointSize);
    static Font named(std::string_view name, double pointSize);

    double pointSize() const { return pointSize_; }
    Weight weight() const { return weight_; }
    double lineHeight() const { return pointSize_ * kLineHeightFactor; }
    Font withSize(double pointSize) const;

    struct DescriptionDeleter {
        void operator()(PangoFontDescription* description) const;
    };
    using PangoDescription = std::unique_ptr<PangoFontDescription, DescriptionDeleter>;

    // The family, weight and absolute size (points as pango pixels) for pango.
    PangoDescription pangoDescription() const;

    bool operator==(const Font&) const = default;

private:
    Font(Weight weight, double pointSize);

    Weight weight_;
    double pointSize_;
};

}
