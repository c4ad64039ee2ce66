#include "Graphics/Font.h"

#include <pango/pango.h>

#include <algorithm>
#include <cctype>

namespace kit {

namespace {

bool nameSaysBold(std::string_view name)
{
    constexpr std::string_view kBold = "bold";
    const auto found = std::search(name.begin(), name.end(), kBold.begin(), kBold.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
    return found != name.end();
}

}

// A negative or NaN size reads as 0: such a font measures and draws nothing.
Font::Font(Weight weight, double pointSize) : weight_(weight), pointSize_(pointSize > 0 ? pointSize : 0) {}

Font Font::systemFont(double pointSize)
{
    return Font(Weight::Regular, pointSize);
}

Font Font::boldSystemFont(double pointSize)
{
    return Font(Weight::Bold, pointSize);
}

Font Font::named(std::string_view name, double pointSize)
{
    return Font(nameSaysBold(name) ? Weight::Bold : Weight::Regular, pointSize);
}

Font Font::withSize(double pointSize) const
{
    return Font(weight_, pointSize);
}

void Font::DescriptionDeleter::operator()(PangoFontDescription* description) const
{
    pango_font_description_free(description);
}

Font::PangoDescription Font::pangoDescription() const
{
    PangoDescription description(pango_font_description_new());
    pango_font_description_set_family(description.get(), kFamily);
    pango_font_description_set_weight(description.get(), weight_ == Weight::Bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_absolute_size(description.get(), pointSize_ * PANGO_SCALE);
    return description;
}

}

#if defined(__SANITIZE_ADDRESS__)
// fontconfig keeps its configuration and font caches for the life of the
// process and frees them only partly; LeakSanitizer would report them at every
// exit of a sanitized build that drew text.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
#endif
