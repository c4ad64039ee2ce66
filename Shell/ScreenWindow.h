#pragma once

#include "Rendering/Renderer.h"

#include <SDL.h>

#include <memory>
#include <string>

namespace kit {
class Screen;
}

// The desktop window that shows the phone's screen: kWindowScale window
// pixels per screen point (640 × 1136 for the 320 × 568-point screen). The
// kit Renderer draws the screen at its own scale into a cairo ARGB32 bitmap,
// which is copied into a streaming SDL texture of the same pixel size and
// stretched over the window when the two differ.
//
// A frame is drawn only while the screen needs one (a change, an animation
// in flight); presentIfNeeded() does nothing otherwise, so an idle shell
// draws nothing at all. Needs SDL's video subsystem initialised.
//
// Main thread only.
class ScreenWindow {
public:
    static constexpr double kWindowScale = 2;

    // Nothing, with `error` filled, when SDL cannot make the window.
    static std::unique_ptr<ScreenWindow> open(kit::Screen& screen, const std::string& title, std::string& error);

    ~ScreenWindow();
    ScreenWindow(const ScreenWindow&) = delete;
    ScreenWindow& operator=(const ScreenWindow&) = delete;

    // Draws and shows a frame when the screen needs one; returns whether it did.
    bool presentIfNeeded();
    // Draws and shows a frame now (the window was uncovered or resized).
    void present();

    // Frames drawn so far.
    long frameCount() const { return frameCount_; }
    SDL_Window* window() const { return window_; }

private:
    struct Token {
        explicit Token() = default;
    };

public:
    ScreenWindow(Token, kit::Screen& screen, SDL_Window* window, SDL_Renderer* renderer);

private:
    bool uploadFrame(const kit::BitmapContext& frame);

    kit::Screen& screen_;
    kit::Renderer renderer_;
    SDL_Window* window_;
    SDL_Renderer* sdlRenderer_;
    SDL_Texture* texture_ = nullptr;
    int textureWidth_ = 0;
    int textureHeight_ = 0;
    long frameCount_ = 0;
};
