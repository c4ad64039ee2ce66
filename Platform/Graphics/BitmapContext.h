#pragma once

#include "Graphics/Color.h"
#include "Graphics/Font.h"
#include "Graphics/Geometry.h"
#include "Graphics/Image.h"
#include "Graphics/Path.h"
#include "Graphics/StyledTextLayout.h"
#include "Graphics/SurfaceHandle.h"
#include "Graphics/TextLayoutCache.h"
#include "Graphics/TextStyle.h"

#include <memory>
#include <string_view>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _PangoContext PangoContext;

// A bitmap to draw into, over a cairo image surface: made with a size in
// points and a scale (pixels per point), transparent at first. Coordinates
// are in points with the origin at the top-left corner. Drawing state (the
// transform, the clip, the blend mode) is saved and restored as a stack.
// Text is laid out exactly as TextMeasurer::pangoMeasurer() measures it.
//
// A context belongs to one thread at a time; makeImage() hands out an
// immutable copy of the pixels that any thread may use.
namespace kit {

class PangoTextLayout;

// How what is drawn combines with what is already there. Clear erases the
// covered pixels to transparent whatever the colour (a scratch card scratches
// with it); Copy replaces them, alpha included.
enum class BlendMode {
    Normal,
    Clear,
    Copy,
    Multiply,
    Screen,
    Overlay,
    Darken,
    Lighten,
    SourceIn,
    SourceOut,
    SourceAtop,
    DestinationOver,
    DestinationIn,
    DestinationOut,
    Xor,
};

// Where a bitmap's pixels live. LargePages is for a bitmap drawn again and
// again at the size of a screen (the renderer's): its memory is advised for
// the kernel's transparent huge pages, so that the first frame drawn into it
// takes a page fault per 2 MiB of pixels, not one per 4 KiB (some 700 for a
// 640 × 1136 screen, each costly where memory is virtualised), at the cost of
// the memory rounded up to whole 2 MiB pages. What is drawn is the same.
enum class PixelMemory { Ordinary, LargePages };

enum class LineCap { Butt, Round, Square };
enum class LineJoin { Miter, Round, Bevel };

struct StrokeStyle {
    double lineWidth = 1;
    LineCap cap = LineCap::Butt;
    LineJoin join = LineJoin::Miter;
    // Lengths of dashes and gaps in points; empty for a solid line.
    std::vector<double> dashes;
    double dashPhase = 0;
};

class BitmapContext {
public:
    BitmapContext(Size size, double scale = 1, PixelMemory memory = PixelMemory::Ordinary);
    ~BitmapContext();
    BitmapContext(BitmapContext&&) noexcept;
    BitmapContext& operator=(BitmapContext&&) noexcept;
    BitmapContext(const BitmapContext&) = delete;
    BitmapContext& operator=(const BitmapContext&) = delete;

    Size size() const { return size_; }
    double scale() const { return scale_; }
    int pixelWidth() const;
    int pixelHeight() const;

    // A restore() without its save() is ignored. Transforms with values that
    // are not finite are ignored, and a scale of 0 draws at a vanishing size,
    // so that a bad value never stops a context from drawing.
    void save();
    void restore();
    void translate(double dx, double dy);
    void scaleBy(double sx, double sy);
    void rotate(double radians);

    void setBlendMode(BlendMode mode);
    BlendMode blendMode() const { return blendMode_; }

    // Narrows the clip to the rectangle or path (in current coordinates).
    void clip(const Rect& rect);
    void clip(const Path& path);

    void fillRect(const Rect& rect, Color color);
    void strokeRect(const Rect& rect, Color color, const StrokeStyle& style = {});
    // Makes the rectangle transparent, whatever the blend mode.
    void clearRect(const Rect& rect);
    void fillPath(const Path& path, Color color);
    void strokePath(const Path& path, Color color, const StrokeStyle& style = {});

    // Draws the image stretched into `rect`; a stretchable image keeps its
    // caps at their size (shrunk in proportion when the rect is smaller than
    // the caps) and stretches the rest. An ordinary image drawn smaller than
    // its pixels, without rotation, is drawn from its downscaled copy.
    void drawImage(const Image& image, const Rect& rect, double alpha = 1);

    // Draws the text broken into lines in rect's width, the first line at
    // rect's top; returns the size it took (as TextMeasurer measures it).
    // Nothing is clipped to the rect: lines below it are drawn unless
    // maxLines limits them, and a Clip line runs past its right edge. Clip
    // the context when that matters.
    Size drawText(std::string_view text, const Font& font, Color color, const Rect& rect,
                  LineBreakMode mode = LineBreakMode::WordWrap, TextAlignment alignment = TextAlignment::Left,
                  int maxLines = 0);
    // Draws the text unwrapped with the top-left of its first line at `origin`.
    Size drawText(std::string_view text, const Font& font, Color color, Point origin);

    // The scale a text is drawn at now, for a layout kept between frames
    // (KeptTextLayout) to be made for.
    TextLayoutCache::Scale textScale() const;
    // Draws a layout made for this scale (a TextLayoutCache's), the top of
    // its first line at origin.y and its lines aligned in the box that starts
    // at origin.x: what drawText() draws, without laying the text out.
    void drawTextLayout(const PangoTextLayout& layout, Color color, Point origin);

    // Draws spans of their own colour, font and underline wrapped in rect's
    // width, the first line at rect's top; lines that would end below rect's
    // bottom are left out. Returns the size of the whole layout.
    Size drawStyledText(const std::vector<StyledSpan>& spans, const Rect& rect);

    // Everything drawn between these two is composited at once with `alpha`
    // (a view with an alpha below 1 and subviews draws this way).
    void beginTransparencyLayer();
    void endTransparencyLayer(double alpha);

    // A copy of the pixels so far, at this context's scale.
    std::shared_ptr<const Image> makeImage() const;

    // For drawing that kit has no call for yet; leave the state as found.
    cairo_t* cairo() const { return cairo_.get(); }

private:
    bool drawDownscaled(const Image& image, const Rect& destination, double alpha);

    struct CairoDeleter {
        void operator()(cairo_t* cairo) const;
    };
    struct PangoContextDeleter {
        void operator()(PangoContext* context) const;
    };

    void setColor(Color color);
    void applyStroke(const StrokeStyle& style);
    PangoContext* textContext();

    Size size_;
    double scale_;
    SurfaceHandle surface_;
    std::unique_ptr<cairo_t, CairoDeleter> cairo_;
    std::unique_ptr<PangoContext, PangoContextDeleter> textContext_;
    BlendMode blendMode_ = BlendMode::Normal;
    std::vector<BlendMode> savedBlendModes_;
};

}
