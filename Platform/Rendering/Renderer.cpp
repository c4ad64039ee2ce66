#include "Rendering/Renderer.h"

#include "Foundation/Clock.h"
#include "Graphics/Path.h"
#include "UI/Keyboard.h"
#include "UI/Screen.h"
#include "UI/View.h"
#include "UI/Window.h"

#include <algorithm>
#include <fstream>
#include <typeinfo>

namespace kit {

namespace {

// The keyboard's area: the platform keyboard's grey, a darker edge on top.
constexpr Color kKeyboardColor = Color::rgb(209, 213, 219);
constexpr Color kKeyboardEdgeColor = Color::rgb(160, 164, 170);
constexpr Color kKeyboardHintColor = Color::rgb(90, 94, 100);
constexpr double kKeyboardEdgePoints = 0.5;
constexpr double kKeyboardHintFontSize = 15;

Path outline(const Rect& rect, double cornerRadius)
{
    return cornerRadius > 0 ? Path().addRoundedRect(rect, cornerRadius) : Path().addRect(rect);
}

bool drawsBorder(const View& view)
{
    return view.borderWidth() > 0 && !view.borderColor().isClear();
}

// A plain view that holds nothing and has no border (a dimming backdrop, a
// line) draws its background alone: one fill, which comes out the same at
// the view's alpha as drawn opaque into a layer and laid on at that alpha.
bool drawsBackgroundOnly(const View& view)
{
    return typeid(view) == typeid(View) && view.subviews().empty() && !drawsBorder(view);
}

}

Renderer::Renderer(Screen& screen) : screen_(screen) {}

const BitmapContext& Renderer::render()
{
    screen_.layoutIfNeeded();
    const Rect bounds = screen_.bounds();
    if (!context_ || context_->size() != bounds.size || context_->scale() != screen_.scale()) {
        context_.emplace(bounds.size, screen_.scale(), PixelMemory::LargePages);
    }
    BitmapContext& context = *context_;
    context.fillRect(bounds, Color::black());
    const double now = Clock::now();
    // The keyboard lies over the ordinary windows, under alerts and sheets.
    bool keyboardDrawn = false;
    for (const auto& window : screen_.windows()) {
        if (!keyboardDrawn && window->windowLevel() != WindowLevel::Normal) {
            drawKeyboardArea(context);
            keyboardDrawn = true;
        }
        drawView(context, *window, now);
    }
    if (!keyboardDrawn) {
        drawKeyboardArea(context);
    }
    screen_.clearNeedsRedraw();
    return context;
}

std::shared_ptr<const Image> Renderer::renderImage()
{
    return render().makeImage();
}

Bytes Renderer::renderPNG()
{
    return renderImage()->pngData();
}

bool Renderer::renderToPNG(const std::filesystem::path& path)
{
    const Bytes png = renderPNG();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    return static_cast<bool>(file);
}

void Renderer::drawKeyboardArea(BitmapContext& context)
{
    const Keyboard& keyboard = Keyboard::shared();
    if (!keyboard.isVisible()) {
        return;
    }
    const Rect area = keyboard.frame();
    context.fillRect(area, kKeyboardColor);
    context.fillRect({area.minX(), area.minY(), area.width(), kKeyboardEdgePoints}, kKeyboardEdgeColor);
    const Font font = Font::systemFont(kKeyboardHintFontSize);
    context.drawText(Keyboard::kHardwareKeyboardHint, font, kKeyboardHintColor,
                     {area.minX(), area.midY() - font.lineHeight() / 2, area.width(), font.lineHeight()},
                     LineBreakMode::Clip, TextAlignment::Center, 1);
}

void Renderer::drawView(BitmapContext& context, View& view, double now)
{
    const View::Presentation shown = view.presentation(now);
    if (view.isHidden() || shown.alpha < View::kMinimumHitAlpha) {
        return;
    }
    const Rect& bounds = shown.bounds;
    const Transform& transform = shown.transform;
    context.save();
    context.translate(shown.center.x + transform.translateX, shown.center.y + transform.translateY);
    if (transform.scaleX != 1 || transform.scaleY != 1) {
        context.scaleBy(transform.scaleX, transform.scaleY);
    }
    context.translate(-bounds.midX(), -bounds.midY());

    // A translucent view is drawn opaque into a layer laid on at its alpha,
    // so that its parts do not show through one another; a layer as large
    // as the screen costs more than the rest of a frame, so a view that
    // draws its background alone takes the alpha into that fill instead.
    const bool backgroundOnly = drawsBackgroundOnly(view);
    const bool translucent = shown.alpha < 1 && !backgroundOnly;
    if (translucent) {
        context.beginTransparencyLayer();
    }
    const double radius = view.cornerRadius();
    const Color background = backgroundOnly
                                 ? shown.backgroundColor.withAlpha(shown.backgroundColor.alpha() * shown.alpha)
                                 : shown.backgroundColor;
    if (!background.isClear()) {
        context.fillPath(outline(bounds, radius), background);
    }
    if (view.clipsToBounds()) {
        context.clip(outline(bounds, radius));
    }
    view.drawRect(context, bounds);
    const auto subviews = view.subviews();
    for (const auto& subview : subviews) {
        drawView(context, *subview, now);
    }
    if (drawsBorder(view)) {
        const double width = view.borderWidth();
        StrokeStyle style;
        style.lineWidth = width;
        context.strokePath(outline(bounds.insetBy(width / 2, width / 2), std::max(0.0, radius - width / 2)),
                           view.borderColor(), style);
    }
    if (translucent) {
        context.endTransparencyLayer(shown.alpha);
    }
    context.restore();
}

}
