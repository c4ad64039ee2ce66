#pragma once

#include "Graphics/Color.h"
#include "Graphics/Font.h"
#include "Graphics/Geometry.h"
#include "Graphics/Image.h"
#include "Graphics/TextStyle.h"

#include <memory>
#include <string>
#include <variant>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _PangoContext PangoContext;

namespace kit {
class View;
}

// The floor a frame of views is measured against in the same run: the same
// backgrounds, texts and pictures drawn straight with cairo and pango into a
// bitmap of the screen's size, with nothing of the view tree in between (no
// layout pass, no transforms, clips, rounded corners or transparency
// layers). As a program drawing by hand would, it lays every text out afresh
// each frame, in one pango context made once, and paints every picture from
// a copy scaled once to the pixels it shows at.
namespace bench {

class DirectDrawing {
public:
    DirectDrawing(kit::Size screen, double scale);
    ~DirectDrawing();
    DirectDrawing(const DirectDrawing&) = delete;
    DirectDrawing& operator=(const DirectDrawing&) = delete;

    // Takes what the shown views of `root` draw, where they show now: their
    // background colours, labels' texts and image views' pictures.
    void addViews(const kit::View& root);

    void drawFrame();

private:
    struct Fill {
        kit::Rect rect;
        kit::Color color;
    };
    struct Text {
        std::string text;
        kit::Font font;
        kit::Color color;
        kit::Rect box;
        kit::LineBreakMode mode;
        kit::TextAlignment alignment;
        int maxLines;
    };
    struct Picture {
        std::shared_ptr<const kit::Image> scaled;
        kit::Point origin;
    };
    using Item = std::variant<Fill, Text, Picture>;

    struct CairoDeleter {
        void operator()(cairo_t* cairo) const;
    };
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* surface) const;
    };
    struct ContextDeleter {
        void operator()(PangoContext* context) const;
    };

    void addView(const kit::View& view, kit::Point superOrigin);
    void draw(const Fill& fill);
    void draw(const Text& text);
    void draw(const Picture& picture);

    double scale_;
    std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface_;
    std::unique_ptr<cairo_t, CairoDeleter> cairo_;
    std::unique_ptr<PangoContext, ContextDeleter> textContext_;
    // In the order the views draw them.
    std::vector<Item> items_;
};

}
