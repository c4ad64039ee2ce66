#include "ScreenWindow.h"

#include "UI/Screen.h"

#include <cairo.h>

#include <cmath>

std::unique_ptr<ScreenWindow> ScreenWindow::open(kit::Screen& screen, const std::string& title, std::string& error)
{
    const kit::Rect bounds = screen.bounds();
    const int width = static_cast<int>(std::lround(bounds.size.width * kWindowScale));
    const int height = static_cast<int>(std::lround(bounds.size.height * kWindowScale));
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                          height, SDL_WINDOW_SHOWN);
    if (!window) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        error = std::string("cannot draw into the window: ") + SDL_GetError();
        SDL_DestroyWindow(window);
        return nullptr;
    }
    return std::make_unique<ScreenWindow>(Token(), screen, window, renderer);
}

ScreenWindow::ScreenWindow(Token, kit::Screen& screen, SDL_Window* window, SDL_Renderer* renderer)
    : screen_(screen), renderer_(screen), window_(window), sdlRenderer_(renderer)
{
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
}

ScreenWindow::~ScreenWindow()
{
    if (texture_)
        SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(sdlRenderer_);
    SDL_DestroyWindow(window_);
}

bool ScreenWindow::presentIfNeeded()
{
    if (!screen_.needsRedraw())
        return false;
    present();
    return true;
}

void ScreenWindow::present()
{
    const kit::BitmapContext& frame = renderer_.render();
    ++frameCount_;
    if (!uploadFrame(frame))
        return;
    SDL_RenderClear(sdlRenderer_);
    SDL_RenderCopy(sdlRenderer_, texture_, nullptr, nullptr);
    SDL_RenderPresent(sdlRenderer_);
}

bool ScreenWindow::uploadFrame(const kit::BitmapContext& frame)
{
    cairo_surface_t* surface = cairo_get_target(frame.cairo());
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    if (!texture_ || width != textureWidth_ || height != textureHeight_) {
        if (texture_)
            SDL_DestroyTexture(texture_);
        // cairo's ARGB32 is a native-endian 32-bit word per pixel, which is
        // what SDL calls ARGB8888.
        texture_ = SDL_CreateTexture(sdlRenderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, width,
                                     height);
        textureWidth_ = texture_ ? width : 0;
        textureHeight_ = texture_ ? height : 0;
    }
    return texture_ &&
           SDL_UpdateTexture(texture_, nullptr, cairo_image_surface_get_data(surface),
                             cairo_image_surface_get_stride(surface)) == 0;
}
