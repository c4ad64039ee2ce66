#pragma once

#include "Rendering/Renderer.h"
#include "WindowIndicators.h"
#include "WindowTransform.h"

#include <SDL.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kit {
class Screen;
}

// The desktop window that shows the phone's screen. It opens at the screen's
// own pixel size (640 × 1136 for the 320 × 568-point screen at scale 2), or
// smaller, keeping the screen's aspect ratio, when that does not fit the
// desktop's usable area, and is placed wholly inside that area, below room
// for a title bar; it is HiDPI aware (sizes in window units, the picture
// in drawable pixels) and can be resized freely. The kit Renderer draws the
// screen at its own scale into a cairo ARGB32 bitmap, which is copied into a
// streaming SDL texture of the same pixel size and stretched over the part of
// the window the transform() gives, with dark bars beside it. The same
// transform maps the mouse back to screen points, so a click lands on what
// is drawn under it at every window size.
//
// Over the picture the window draws the phone's own state (WindowIndicators:
// airplane mode, the application in the background, the shake key).
//
// A frame is drawn only while the screen needs one (a change, an animation
// in flight) or the indicators change; presentIfNeeded() does nothing
// otherwise, so an idle shell draws nothing at all. Needs SDL's video subsystem initialised.
//
// Main thread only.
class ScreenWindow {
public:
    // Room kept above the window for its title bar when fitting it to the desktop.
    static constexpr double kTitleBarAllowance = 32;
    // The smallest window: a quarter of the screen's point size.
    static constexpr double kMinimumFraction = 0.25;

    // Nothing, with `error` filled, when SDL cannot make the window. The
    // desktop's usable area is SDL's for the window's display unless
    // `usableArea` gives it (SDL's dummy video driver has one fixed display).
    static std::unique_ptr<ScreenWindow> open(kit::Screen& screen, const std::string& title, std::string& error,
                                              std::optional<SDL_Rect> usableArea = std::nullopt);

    ~ScreenWindow();
    ScreenWindow(const ScreenWindow&) = delete;
    ScreenWindow& operator=(const ScreenWindow&) = delete;

    // Draws and shows a frame when the screen needs one; returns whether it did.
    bool presentIfNeeded();
    // Draws and shows a frame now (the window was uncovered or resized).
    void present();
    // Takes the window's size as it is now into the transform.
    void updateTransform();

    // Where the screen is drawn in the window; input maps through it.
    const WindowTransform& transform() const { return transform_; }
    // Frames drawn so far.
    long frameCount() const { return frameCount_; }
    // Where the last frame's badges lie over the picture, in screen points.
    const std::vector<kit::Rect>& badgeAreas() const { return badgeAreas_; }
    SDL_Window* window() const { return window_; }

private:
    struct Token {
        explicit Token() = default;
    };

public:
    ScreenWindow(Token, kit::Screen& screen, SDL_Window* window, SDL_Renderer* renderer);

private:
    // A streaming texture that a bitmap is copied into, remade when the
    // bitmap's pixel size changes.
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    // Sizes a window, opened hidden at the screen's native size, to fit the
    // desktop's usable area with the screen's shape.
    static void fitToDesktop(SDL_Window* window, const kit::Screen& screen, const SDL_Rect& usable);
    // Places the window, at the size it has, centred across the usable
    // area and below the title bar's room, wholly inside the area.
    static void placeOnDesktop(SDL_Window* window, const SDL_Rect& usable);
    // Makes the texture at the pixel size when it has another; false when
    // SDL cannot make it.
    bool prepare(Texture& texture, int width, int height);
    bool upload(Texture& texture, const kit::BitmapContext& bitmap);
    // `topRoom`: the top badges' room, in screen points (WindowIndicators::topRoom()).
    void drawIndicators(double topRoom);
    enum class BadgePlace { Top, Middle, Bottom };
    void drawBadges(const std::vector<std::string>& badges, Texture& texture, BadgePlace place, double topRoom);

    kit::Screen& screen_;
    kit::Renderer renderer_;
    SDL_Window* window_;
    SDL_Renderer* sdlRenderer_;
    WindowTransform transform_;
    Texture frameTexture_;
    Texture badgeTexture_;
    Texture bottomBadgeTexture_;
    WindowIndicators::Shown shownIndicators_;
    std::vector<kit::Rect> badgeAreas_;
    long frameCount_ = 0;
};
