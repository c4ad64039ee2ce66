/*
 * Decides which state badges the window shows and draws them into bitmaps of their own. current()
 * reads airplane mode, the application's state and the accelerometer. drawBadges() and
 * densityFitting() share one measurement and plate layout, so the density that densityFitting()
 * picks gives a plate of exactly the height it checked. topRoom() scans the application's rendered
 * picture to find how much plain space lies above its content for the top badges.
 */
#include "WindowIndicators.h"

#include "Device/Accelerometer.h"
#include "Graphics/Font.h"
#include "Graphics/TextMeasurer.h"
#include "Net/AirplaneMode.h"
#include "UI/Application.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// Opaque, so that cairo's premultiplied pixels need no blending of their own.
constexpr kit::Color kPlate = kit::Color::withWhite(0.12);
constexpr kit::Color kText = kit::Color::white();

// Every measurement and every drawn line uses this same font, so the plate's size matches the
// drawn text.
kit::Font badgeFont()
{
    return kit::Font::boldSystemFont(WindowIndicators::kFontSize);
}

// The widest badge and the tallest line, in whole window units.
struct Lines {
    double width = 0;
    double height = 0;
};

// Each dimension is rounded up on its own, so every row gets the same whole-unit box, as tall as
// the tallest line.
Lines measure(const std::vector<std::string>& badges)
{
    const auto measurer = kit::TextMeasurer::pangoMeasurer();
    Lines lines;
    for (const auto& badge : badges) {
        const kit::Size size = measurer->sizeOfLine(badge, badgeFont());
        lines.width = std::max(lines.width, std::ceil(size.width));
        lines.height = std::max(lines.height, std::ceil(size.height));
    }
    return lines;
}

// Example: two badges measuring at most 100 by 16 give a plate of 112 by 2·16 + 4 + 12 = 48 units.
kit::Size plateAround(const Lines& lines, std::size_t count)
{
    const double rows = double(count);
    return {lines.width + 2 * WindowIndicators::kPaddingUnits,
            rows * lines.height + (rows - 1) * WindowIndicators::kLineGapUnits + 2 * WindowIndicators::kPaddingUnits};
}

}

WindowIndicators::Shown WindowIndicators::current()
{
    Shown shown;
    if (kit::AirplaneMode::isOn())
        shown.badges.push_back(kAirplaneModeText);
    // The background state takes over from the shake hint, so the bottom hint is never shown while
    // the picture is dimmed.
    if (kit::Application::shared().state() == kit::ApplicationState::Background) {
        shown.badges.push_back(kBackgroundText);
        shown.dimming = Dimming::Dimmed;
    } else if (kit::Accelerometer::shared().isRead()) {
        shown.bottomBadges.push_back(kShakeText);
    }
    return shown;
}

std::optional<kit::BitmapContext> WindowIndicators::drawBadges(const std::vector<std::string>& badges,
                                                             double pixelDensity)
{
    if (badges.empty())
        return std::nullopt;
    const Lines lines = measure(badges);
    const kit::Size plate = plateAround(lines, badges.size());
    kit::BitmapContext context(plate, pixelDensity);
    context.fillRect({{0, 0}, plate}, kPlate);
    // Lines start below the top padding; each one moves down by one line height plus the gap,
    // which matches the height that plateAround() gives.
    double top = kPaddingUnits;
    for (const auto& badge : badges) {
        context.drawText(badge, badgeFont(), kText, {kPaddingUnits, top, lines.width, lines.height},
                         kit::LineBreakMode::Clip, kit::TextAlignment::Center, 1);
        top += lines.height + kLineGapUnits;
    }
    return context;
}

double WindowIndicators::topRoom(const kit::BitmapContext& picture)
{
    cairo_surface_t* surface = cairo_get_target(picture.cairo());
    // Flushes so that drawing cairo still holds pending is in the pixel memory before it is read.
    cairo_surface_flush(surface);
    const unsigned char* pixels = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const int width = cairo_image_surface_get_width(surface);
    // Example: at scale 2 at most floor(32·2) = 64 rows are scanned, or fewer if the picture is
    // shorter.
    const int most = std::min(cairo_image_surface_get_height(surface),
                              int(std::floor(kMostTopRoomPoints * picture.scale())));
    int plainRows = 0;
    // A row is plain when every pixel in it equals that row's first pixel; the count stops at the
    // first row that is not. With no pixel data or zero width it stays 0.
    while (pixels && width > 0 && plainRows < most) {
        // cairo's ARGB32: one native-endian 32-bit word per pixel.
        const auto* row = reinterpret_cast<const std::uint32_t*>(pixels + std::ptrdiff_t(plainRows) * stride);
        if (!std::all_of(row, row + width, [first = row[0]](std::uint32_t pixel) { return pixel == first; }))
            break;
        ++plainRows;
    }
    // Example at scale 2: 50 plain rows give 25 points of room; 15 rows give 7.5, which is below
    // 10, so the status bar's 20 is used.
    const double room = plainRows / picture.scale();
    return room < kLeastTopRoomPoints ? kStatusBarPoints : room;
}

double WindowIndicators::densityFitting(const std::vector<std::string>& badges, double pixelDensity,
                                        double maxPixelHeight)
{
    if (badges.empty())
        return pixelDensity;
    // Example: a plate 48 units high at density 2 needs 96 pixels; with a limit of 80 it gets
    // floor(80)/48 ≈ 1.667 instead.
    const double height = plateAround(measure(badges), badges.size()).height;
    const double fitting = std::floor(maxPixelHeight) / height;
    return height * pixelDensity > maxPixelHeight ? fitting : pixelDensity;
}
