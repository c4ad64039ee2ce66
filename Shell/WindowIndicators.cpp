#include "WindowIndicators.h"

#include "Device/Accelerometer.h"
#include "Graphics/Font.h"
#include "Graphics/TextMeasurer.h"
#include "Net/AirplaneMode.h"
#include "UI/Application.h"

#include <algorithm>
#include <cmath>

namespace {

// Opaque, so that cairo's premultiplied pixels need no blending of their own.
constexpr kit::Color kPlate = kit::Color::withWhite(0.12);
constexpr kit::Color kText = kit::Color::white();

}

WindowIndicators::Shown WindowIndicators::current()
{
    Shown shown;
    if (kit::AirplaneMode::isOn())
        shown.badges.push_back(kAirplaneModeText);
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
    const kit::Font font = kit::Font::boldSystemFont(kFontSize);
    const auto measurer = kit::TextMeasurer::pangoMeasurer();
    double width = 0;
    double lineHeight = 0;
    for (const auto& badge : badges) {
        const kit::Size size = measurer->sizeOfLine(badge, font);
        width = std::max(width, std::ceil(size.width));
        lineHeight = std::max(lineHeight, std::ceil(size.height));
    }
    const double count = double(badges.size());
    const kit::Size plate{width + 2 * kPaddingUnits,
                          count * lineHeight + (count - 1) * kLineGapUnits + 2 * kPaddingUnits};
    kit::BitmapContext context(plate, pixelDensity);
    context.fillRect({{0, 0}, plate}, kPlate);
    double top = kPaddingUnits;
    for (const auto& badge : badges) {
        context.drawText(badge, font, kText, {kPaddingUnits, top, width, lineHeight}, kit::LineBreakMode::Clip,
                         kit::TextAlignment::Center, 1);
        top += lineHeight + kLineGapUnits;
    }
    return context;
}
