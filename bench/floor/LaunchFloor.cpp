// The floor of the launch and idle benchmarks: the least a program can do
// to show text with the libraries the application shows it with. SDL opens a
// window of the application's size, cairo and pango draw one Chinese text in
// the application's font into a bitmap, SDL presents it once, and the
// program prints "floor shown". Then it waits for window events the way the
// shell does, drawing nothing, until the window closes or the program is
// ended (SDL turns SIGTERM into a quit event).
#include <SDL.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <cstdio>

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 1136;
constexpr const char* kFont = "Noto Sans CJK SC 28px";
constexpr const char* kText = "任务大厅 金豆";
constexpr double kTextX = 40;
constexpr double kTextY = 80;

void drawText(cairo_surface_t* surface)
{
    cairo_t* cairo = cairo_create(surface);
    cairo_set_source_rgb(cairo, 1, 1, 1);
    cairo_paint(cairo);
    PangoLayout* layout = pango_cairo_create_layout(cairo);
    PangoFontDescription* font = pango_font_description_from_string(kFont);
    pango_layout_set_font_description(layout, font);
    pango_layout_set_text(layout, kText, -1);
    cairo_set_source_rgb(cairo, 0, 0, 0);
    cairo_move_to(cairo, kTextX, kTextY);
    pango_cairo_show_layout(cairo, layout);
    pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cairo);
    cairo_surface_flush(surface);
}

void waitUntilClosed()
{
    SDL_Event event;
    while (SDL_WaitEvent(&event)) {
        if (event.type == SDL_QUIT)
            return;
    }
}

}

int main()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "floor: cannot start SDL video: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("floor", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth, kHeight,
                                          SDL_WINDOW_SHOWN);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer && window)
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    SDL_Texture* texture = renderer ? SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                                        SDL_TEXTUREACCESS_STREAMING, kWidth, kHeight)
                                    : nullptr;
    if (!texture) {
        std::fprintf(stderr, "floor: cannot open a window: %s\n", SDL_GetError());
        SDL_Quit();
        return 1;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kWidth, kHeight);
    drawText(surface);
    SDL_UpdateTexture(texture, nullptr, cairo_image_surface_get_data(surface), cairo_image_surface_get_stride(surface));
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, nullptr);
    SDL_RenderPresent(renderer);
    std::printf("floor shown\n");
    std::fflush(stdout);

    waitUntilClosed();
    cairo_surface_destroy(surface);
    SDL_DestroyTexture(texture);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
