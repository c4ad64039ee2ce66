/*
 * Opens an SDL window sized and placed for the desktop and shows the kit Renderer's bitmap in it.
 * Each frame is copied through a streaming texture and stretched over the area the WindowTransform
 * gives, with grey bars around it. Badge plates go over the frame and their areas are recorded.
 * open() must run in its order: create hidden, fit, make the renderer, place, then show. The
 * transform is refreshed on every present so that resizes are followed.
 */
#include "ScreenWindow.h"

#include "UI/Screen.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace {

// The bars beside the screen when the window's shape is not the screen's.
constexpr Uint8 kBarGrey = 0x20;
// The bottom badges' room below them, in screen points.
constexpr double kBadgeBottomPoints = 12;

// In window units, which on a HiDPI display differ from pixels.
kit::Size windowSize(SDL_Window* window)
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSize(window, &width, &height);
    return {double(width), double(height)};
}

kit::Size pixelSize(SDL_Window* window)
{
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(window, &width, &height);
    return {double(width), double(height)};
}

// An empty size when SDL cannot report the output size.
kit::Size drawableSize(SDL_Renderer* renderer)
{
    int width = 0;
    int height = 0;
    if (SDL_GetRendererOutputSize(renderer, &width, &height) != 0)
        return {};
    return {double(width), double(height)};
}

int rounded(double value)
{
    return static_cast<int>(std::lround(value));
}

// A negative display index (SDL's error value) falls back to display 0; nothing is returned when
// SDL gives no usable bounds.
std::optional<SDL_Rect> usableAreaOf(SDL_Window* window)
{
    SDL_Rect usable{};
    const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0)
        return std::nullopt;
    return usable;
}

}

std::unique_ptr<ScreenWindow> ScreenWindow::open(kit::Screen& screen, const std::string& title, std::string& error,
                                                 std::optional<SDL_Rect> usableArea)
{
    const kit::Rect bounds = screen.bounds();
    // For a 320 × 568-point screen at scale 2 this gives 640 × 1136.
    const int nativeWidth = rounded(bounds.size.width * screen.scale());
    const int nativeHeight = rounded(bounds.size.height * screen.scale());
    // Opened hidden at the native size, so that the HiDPI density can be read
    // before the window is fitted and shown.
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, nativeWidth,
                                          nativeHeight,
                                          SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    // Fitted before anything draws into it, so that its drawing surface is
    // made once, at the size it shows.
    const std::optional<SDL_Rect> usable = usableArea ? usableArea : usableAreaOf(window);
    // Without a usable area the window keeps its native size and centred position.
    if (usable)
        fitToDesktop(window, screen, *usable);
    // The default renderer is tried first, then the software one, so a machine without accelerated
    // drawing still gets a window.
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    // Placed only now: an OpenGL renderer makes the window anew, at the
    // place it was opened at, centred for the native size.
    if (usable)
        placeOnDesktop(window, *usable);
    auto screenWindow = std::make_unique<ScreenWindow>(Token(), screen, window, renderer);
    // The transform must know the window and drawable sizes before any frame is mapped or drawn.
    screenWindow->updateTransform();
    // The frames' texture is made now, while the application launches (SDL
    // clears a new texture's pixels), rather than before the first frame shows.
    screenWindow->prepare(screenWindow->frameTexture_, nativeWidth, nativeHeight);
    SDL_ShowWindow(window);
    return screenWindow;
}

ScreenWindow::ScreenWindow(Token, kit::Screen& screen, SDL_Window* window, SDL_Renderer* renderer)
    : screen_(screen), renderer_(screen), window_(window), sdlRenderer_(renderer),
      transform_(screen.bounds().size, screen.scale())
{
    // SDL reads this hint when a texture is made, so setting it here, before open() prepares the
    // frame texture, makes stretched frames smooth.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
}

ScreenWindow::~ScreenWindow()
{
    // Textures belong to the renderer, so they are destroyed before it.
    for (const Texture* texture : {&frameTexture_, &badgeTexture_, &bottomBadgeTexture_}) {
        if (texture->texture)
            SDL_DestroyTexture(texture->texture);
    }
    SDL_DestroyRenderer(sdlRenderer_);
    SDL_DestroyWindow(window_);
}

void ScreenWindow::fitToDesktop(SDL_Window* window, const kit::Screen& screen, const SDL_Rect& usable)
{
    const kit::Size screenSize = screen.bounds().size;
    WindowTransform transform(screenSize, screen.scale());
    // The hidden window's unit and pixel sizes give the pixel density used to fit it.
    transform.setWindowSize(windowSize(window), pixelSize(window));
    const kit::Size fitted =
        WindowTransform::windowSizeFitting(screenSize, screen.scale(), {double(usable.w), double(usable.h)},
                                           kTitleBarAllowance, transform.pixelDensity());
    // A quarter of the point size: 80 × 142 for a 320 × 568 screen.
    SDL_SetWindowMinimumSize(window, rounded(screenSize.width * kMinimumFraction),
                             rounded(screenSize.height * kMinimumFraction));
    SDL_SetWindowSize(window, rounded(fitted.width), rounded(fitted.height));
}

void ScreenWindow::placeOnDesktop(SDL_Window* window, const SDL_Rect& usable)
{
    const kit::Size size = windowSize(window);
    // With a usable height of 1000, a 700-high window gives 268 spare; the top is min(32 + 134,
    // 300) = 166. A 990-high window gives top min(32, 10) = 10, so it stays inside.
    const double roomBelowTitle = usable.h - kTitleBarAllowance - size.height;
    const double top = std::min(kTitleBarAllowance + std::max(0.0, roomBelowTitle / 2), usable.h - size.height);
    // Centred horizontally, or at the left edge when the window is wider than the area.
    SDL_SetWindowPosition(window, usable.x + rounded(std::max(0.0, (usable.w - size.width) / 2)),
                          usable.y + rounded(std::max(0.0, top)));
}

void ScreenWindow::updateTransform()
{
    transform_.setWindowSize(windowSize(window_), drawableSize(sdlRenderer_));
}

bool ScreenWindow::presentIfNeeded()
{
    // The indicators are compared with those last drawn, so a change there alone forces a frame.
    if (!screen_.needsRedraw() && WindowIndicators::current() == shownIndicators_)
        return false;
    present();
    return true;
}

void ScreenWindow::present()
{
    updateTransform();
    const kit::BitmapContext& frame = renderer_.render();
    // Counted once rendered, even when the upload below fails.
    ++frameCount_;
    // On a failed upload nothing is drawn, and the window keeps its previous picture.
    if (!upload(frameTexture_, frame))
        return;
    // Clearing the whole window to grey makes the bars; the frame then covers only its own area.
    SDL_SetRenderDrawColor(sdlRenderer_, kBarGrey, kBarGrey, kBarGrey, SDL_ALPHA_OPAQUE);
    SDL_RenderClear(sdlRenderer_);
    const kit::Rect area = transform_.drawableScreenArea();
    const SDL_Rect target{rounded(area.origin.x), rounded(area.origin.y), rounded(area.size.width),
                          rounded(area.size.height)};
    SDL_RenderCopy(sdlRenderer_, frameTexture_.texture, nullptr, &target);
    drawIndicators(WindowIndicators::topRoom(frame));
    SDL_RenderPresent(sdlRenderer_);
}

void ScreenWindow::drawIndicators(double topRoom)
{
    // Recorded here, so presentIfNeeded compares against what this frame shows.
    shownIndicators_ = WindowIndicators::current();
    const kit::Rect area = transform_.drawableScreenArea();
    if (shownIndicators_.dimming == WindowIndicators::Dimming::Dimmed) {
        const SDL_Rect screenArea{rounded(area.origin.x), rounded(area.origin.y), rounded(area.size.width),
                                  rounded(area.size.height)};
        SDL_SetRenderDrawBlendMode(sdlRenderer_, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(sdlRenderer_, 0, 0, 0, Uint8(std::lround(WindowIndicators::kBackgroundDimming * 255)));
        SDL_RenderFillRect(sdlRenderer_, &screenArea);
    }
    // Areas are rebuilt each frame, so a frame with no badges leaves none behind.
    badgeAreas_.clear();
    // Centred on the dimmed picture; otherwise in the room at its top.
    drawBadges(shownIndicators_.badges, badgeTexture_,
               shownIndicators_.dimming == WindowIndicators::Dimming::Dimmed ? BadgePlace::Middle : BadgePlace::Top,
               topRoom);
    drawBadges(shownIndicators_.bottomBadges, bottomBadgeTexture_, BadgePlace::Bottom, topRoom);
}

void ScreenWindow::drawBadges(const std::vector<std::string>& badges, Texture& texture, BadgePlace place,
                              double topRoom)
{
    const kit::Rect area = transform_.drawableScreenArea();
    const double pixelsPerPoint = transform_.scale() * transform_.pixelDensity();
    const double room = topRoom * pixelsPerPoint;
    // Top badges are shrunk to fit the room above the picture; middle and bottom ones use the
    // plain pixel density.
    const double density = place == BadgePlace::Top
                               ? WindowIndicators::densityFitting(badges, transform_.pixelDensity(), room)
                               : transform_.pixelDensity();
    const auto plate = WindowIndicators::drawBadges(badges, density);
    // With no plate or a failed upload, nothing is drawn and no area is recorded.
    if (!plate || !upload(texture, *plate))
        return;
    const double height = plate->pixelHeight();
    // By default centred in the top room; middle centres on the whole picture, and bottom sits
    // kBadgeBottomPoints above its lower edge. At scale 2 and density 1 that is 24 pixels.
    double top = area.origin.y + (room - height) / 2;
    if (place == BadgePlace::Middle)
        top = area.origin.y + (area.size.height - height) / 2;
    else if (place == BadgePlace::Bottom)
        top = area.maxY() - kBadgeBottomPoints * pixelsPerPoint - height;
    const SDL_Rect target{rounded(area.origin.x + (area.size.width - plate->pixelWidth()) / 2), rounded(top),
                          plate->pixelWidth(), plate->pixelHeight()};
    SDL_RenderCopy(sdlRenderer_, texture.texture, nullptr, &target);
    // Converted back by pixelsPerPoint, relative to the picture's origin, so the areas are in
    // screen points.
    badgeAreas_.push_back({(target.x - area.origin.x) / pixelsPerPoint, (target.y - area.origin.y) / pixelsPerPoint,
                           target.w / pixelsPerPoint, target.h / pixelsPerPoint});
}

bool ScreenWindow::prepare(Texture& texture, int width, int height)
{
    // The texture is remade only when missing or the size changed; same-sized frames reuse it.
    if (!texture.texture || width != texture.width || height != texture.height) {
        if (texture.texture)
            SDL_DestroyTexture(texture.texture);
        // cairo's ARGB32 is a native-endian 32-bit word per pixel (alpha
        // premultiplied), which is what SDL calls ARGB8888.
        texture.texture = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                            width, height);
        // A failed creation leaves the size at zero, so the next call tries again.
        texture.width = texture.texture ? width : 0;
        texture.height = texture.texture ? height : 0;
    }
    return texture.texture != nullptr;
}

bool ScreenWindow::upload(Texture& texture, const kit::BitmapContext& bitmap)
{
    cairo_surface_t* surface = cairo_get_target(bitmap.cairo());
    // Pending cairo drawing is flushed before its pixel data is read.
    cairo_surface_flush(surface);
    if (!prepare(texture, cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface)))
        return false;
    // cairo's stride is passed as the pitch, so any padding at the end of each row is skipped.
    return SDL_UpdateTexture(texture.texture, nullptr, cairo_image_surface_get_data(surface),
                             cairo_image_surface_get_stride(surface)) == 0;
}
