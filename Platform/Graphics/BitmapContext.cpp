/*
 * Wraps a cairo ARGB32 image surface and its context: the constructor sizes the surface in whole
 * pixels and scales the context, so callers draw in points. Every drawing call goes through the
 * one cairo_t; save()/restore() and transparency layers pair cairo's state stack with
 * savedBlendModes_, so the tracked blend mode follows it. Images are drawn as nine patches from
 * their cap insets, or through a downscaled copy when an unstretchable image shrinks on an
 * axis-aligned transform. Text comes from the per-thread layout cache, styled spans from a lazily
 * made Pango context, and makeImage() wraps the finished surface.
 */
#include "Graphics/BitmapContext.h"

#include "Graphics/FontPreparation.h"
#include "Graphics/PangoTextLayout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

namespace kit {

namespace {

// Sizes times scales that should be whole pixels may come out a hair above.
constexpr double kPixelTolerance = 1e-9;

// cairo cannot draw through a transform that cannot be inverted: a scale of 0
// would put the context in an error state for good. A view shrunk to nothing
// (an animation starting from scale 0) draws at a vanishing size instead.
constexpr double kSmallestScaleFactor = 1e-6;

double invertibleFactor(double factor)
{
    if (std::abs(factor) >= kSmallestScaleFactor) {
        return factor;
    }
    return std::signbit(factor) ? -kSmallestScaleFactor : kSmallestScaleFactor;
}

bool isFinite(const Rect& rect)
{
    return std::isfinite(rect.origin.x) && std::isfinite(rect.origin.y) && std::isfinite(rect.size.width) &&
           std::isfinite(rect.size.height);
}

int pixelsFor(double points, double scale)
{
    // The tolerance stops a product that should be whole but lands a hair above it from rounding
    // up; a real fraction still rounds up, so 10.2 points at scale 2 give 21 pixels. Negative and
    // NaN sizes give 0.
    const double pixels = std::ceil(points * scale - kPixelTolerance);
    return pixels > 0 ? static_cast<int>(pixels) : 0;
}

cairo_operator_t cairoOperator(BlendMode mode)
{
    switch (mode) {
    case BlendMode::Normal:
        return CAIRO_OPERATOR_OVER;
    case BlendMode::Clear:
        return CAIRO_OPERATOR_CLEAR;
    case BlendMode::Copy:
        return CAIRO_OPERATOR_SOURCE;
    case BlendMode::Multiply:
        return CAIRO_OPERATOR_MULTIPLY;
    case BlendMode::Screen:
        return CAIRO_OPERATOR_SCREEN;
    case BlendMode::Overlay:
        return CAIRO_OPERATOR_OVERLAY;
    case BlendMode::Darken:
        return CAIRO_OPERATOR_DARKEN;
    case BlendMode::Lighten:
        return CAIRO_OPERATOR_LIGHTEN;
    case BlendMode::SourceIn:
        return CAIRO_OPERATOR_IN;
    case BlendMode::SourceOut:
        return CAIRO_OPERATOR_OUT;
    case BlendMode::SourceAtop:
        return CAIRO_OPERATOR_ATOP;
    case BlendMode::DestinationOver:
        return CAIRO_OPERATOR_DEST_OVER;
    case BlendMode::DestinationIn:
        return CAIRO_OPERATOR_DEST_IN;
    case BlendMode::DestinationOut:
        return CAIRO_OPERATOR_DEST_OUT;
    case BlendMode::Xor:
        return CAIRO_OPERATOR_XOR;
    }
    // A value outside the enum falls back to normal drawing.
    return CAIRO_OPERATOR_OVER;
}

cairo_line_cap_t cairoCap(LineCap cap)
{
    switch (cap) {
    case LineCap::Round:
        return CAIRO_LINE_CAP_ROUND;
    case LineCap::Square:
        return CAIRO_LINE_CAP_SQUARE;
    default:
        return CAIRO_LINE_CAP_BUTT;
    }
}

cairo_line_join_t cairoJoin(LineJoin join)
{
    switch (join) {
    case LineJoin::Round:
        return CAIRO_LINE_JOIN_ROUND;
    case LineJoin::Bevel:
        return CAIRO_LINE_JOIN_BEVEL;
    default:
        return CAIRO_LINE_JOIN_MITER;
    }
}

// One band of a stretchable image along one axis: where it comes from in
// the picture (pixels) and where it goes (points).
struct Band {
    double sourceStart;
    double sourceLength;
    double destinationStart;
    double destinationLength;
};

// Splits one axis into cap, middle and cap. Caps keep their size unless the
// destination is shorter than both together; then they shrink in proportion
// and the middle vanishes.
std::array<Band, 3> bands(double imagePoints, double scale, double startCap, double endCap, double destinationStart,
                          double destinationLength)
{
    double startLength = startCap;
    double endLength = endCap;
    const double caps = startCap + endCap;
    // Caps shrink only when they do not fit: caps of 10 and 30 into 20 points become 5 and 15, and
    // the middle becomes 0. The caps > 0 test avoids dividing by zero.
    if (caps > destinationLength && caps > 0) {
        startLength = startCap * destinationLength / caps;
        endLength = endCap * destinationLength / caps;
    }
    const double middleLength = destinationLength - startLength - endLength;
    // Source bands are whole pixels of the picture: caps of 10 and 30 points at scale 2 on a
    // 100-point image take pixels 0 to 20, 20 to 140 and 140 to 200.
    const double startPixels = std::round(startCap * scale);
    const double endPixels = std::round(endCap * scale);
    const double imagePixels = std::round(imagePoints * scale);
    return {{
        {0, startPixels, destinationStart, startLength},
        {startPixels, imagePixels - startPixels - endPixels, destinationStart + startLength, middleLength},
        {imagePixels - endPixels, endPixels, destinationStart + startLength + middleLength, endLength},
    }};
}

void drawPatch(cairo_t* cairo, cairo_surface_t* surface, const Band& column, const Band& row, double alpha)
{
    // Empty bands, such as a vanished middle or a cap of 0, are skipped, which also keeps the
    // scale below from dividing by zero.
    if (column.sourceLength <= 0 || row.sourceLength <= 0 || column.destinationLength <= 0 ||
        row.destinationLength <= 0) {
        return;
    }
    // A subsurface over the source rectangle, so the patch is read without copying its pixels.
    cairo_surface_t* patch = cairo_surface_create_for_rectangle(surface, column.sourceStart, row.sourceStart,
                                                                column.sourceLength, row.sourceLength);
    cairo_save(cairo);
    cairo_rectangle(cairo, column.destinationStart, row.destinationStart, column.destinationLength,
                    row.destinationLength);
    // Clipping to the destination keeps the padding and filtering from spilling past this patch
    // into its neighbours.
    cairo_clip(cairo);
    cairo_translate(cairo, column.destinationStart, row.destinationStart);
    cairo_scale(cairo, column.destinationLength / column.sourceLength, row.destinationLength / row.sourceLength);
    cairo_set_source_surface(cairo, patch, 0, 0);
    // PAD repeats the edge pixels instead of sampling transparency beyond them, so filtering does
    // not fade patch borders into seams.
    cairo_pattern_set_extend(cairo_get_source(cairo), CAIRO_EXTEND_PAD);
    cairo_pattern_set_filter(cairo_get_source(cairo), CAIRO_FILTER_GOOD);
    cairo_paint_with_alpha(cairo, alpha);
    cairo_restore(cairo);
    cairo_surface_destroy(patch);
}

// The size of a transparent huge page on x86-64 and arm64 (4 KiB base pages).
constexpr std::size_t kLargePageBytes = 2 * 1024 * 1024;

// An ARGB32 surface over pixels in memory advised for transparent huge pages,
// cleared to transparent as cairo clears its own; the surface frees them. An
// ordinary surface when that memory cannot be had.
cairo_surface_t* surfaceInLargePages(int width, int height)
{
    const int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
    const std::size_t bytes = std::size_t(std::max(stride, 0)) * std::size_t(std::max(height, 0));
    // Rounded up to whole 2 MiB pages, since aligned_alloc needs a size that is a multiple of the
    // alignment: 1000 by 1000 pixels use 4,000,000 bytes and reserve 4,194,304.
    const std::size_t reserved = (bytes + kLargePageBytes - 1) / kLargePageBytes * kLargePageBytes;
    void* pixels = reserved > 0 ? std::aligned_alloc(kLargePageBytes, reserved) : nullptr;
    // A zero size or a failed allocation falls back to a surface cairo allocates itself.
    if (!pixels)
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    madvise(pixels, reserved, MADV_HUGEPAGE);
    // Only the bytes in use are cleared; the rest of the last page is never drawn to.
    std::memset(pixels, 0, bytes);
    cairo_surface_t* surface = cairo_image_surface_create_for_data(static_cast<unsigned char*>(pixels),
                                                                   CAIRO_FORMAT_ARGB32, width, height, stride);
    // Only the key's address matters; being static, it is the same for every surface.
    static cairo_user_data_key_t pixelsKey;
    // Attached pixels are freed with std::free when cairo drops the surface; if they cannot be
    // attached, both are released here and cairo allocates instead.
    if (cairo_surface_set_user_data(surface, &pixelsKey, pixels, std::free) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        std::free(pixels);
        return cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    }
    return surface;
}

}

void BitmapContext::CairoDeleter::operator()(cairo_t* cairo) const
{
    cairo_destroy(cairo);
}

void BitmapContext::PangoContextDeleter::operator()(PangoContext* context) const
{
    g_object_unref(context);
}

BitmapContext::BitmapContext(Size size, double scale, PixelMemory memory)
    : size_(size), scale_(scale > 0 && std::isfinite(scale) ? scale : 1)
{
    const int width = pixelsFor(size.width, scale_);
    const int height = pixelsFor(size.height, scale_);
    surface_ = adoptSurface(memory == PixelMemory::LargePages
                                ? surfaceInLargePages(width, height)
                                : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height));
    cairo_.reset(cairo_create(surface_.get()));
    // From here on coordinates are in points: at scale 2, a 10-point line covers 20 pixels.
    cairo_scale(cairo_.get(), scale_, scale_);
}

BitmapContext::~BitmapContext() = default;
BitmapContext::BitmapContext(BitmapContext&&) noexcept = default;
BitmapContext& BitmapContext::operator=(BitmapContext&&) noexcept = default;

int BitmapContext::pixelWidth() const
{
    return cairo_image_surface_get_width(surface_.get());
}

int BitmapContext::pixelHeight() const
{
    return cairo_image_surface_get_height(surface_.get());
}

void BitmapContext::save()
{
    cairo_save(cairo_.get());
    // The blend mode is pushed too, so restore() gives blendMode_ back its value from this save,
    // in step with the operator cairo restores.
    savedBlendModes_.push_back(blendMode_);
}

void BitmapContext::restore()
{
    // An unmatched restore() is ignored instead of reaching cairo, where it would put the context
    // into an error state.
    if (savedBlendModes_.empty()) {
        return;
    }
    cairo_restore(cairo_.get());
    blendMode_ = savedBlendModes_.back();
    savedBlendModes_.pop_back();
}

void BitmapContext::translate(double dx, double dy)
{
    // Non-finite offsets are dropped rather than passed into cairo's matrix.
    if (std::isfinite(dx) && std::isfinite(dy)) {
        cairo_translate(cairo_.get(), dx, dy);
    }
}

void BitmapContext::scaleBy(double sx, double sy)
{
    if (std::isfinite(sx) && std::isfinite(sy)) {
        cairo_scale(cairo_.get(), invertibleFactor(sx), invertibleFactor(sy));
    }
}

void BitmapContext::rotate(double radians)
{
    if (std::isfinite(radians)) {
        cairo_rotate(cairo_.get(), radians);
    }
}

void BitmapContext::setBlendMode(BlendMode mode)
{
    blendMode_ = mode;
    cairo_set_operator(cairo_.get(), cairoOperator(mode));
}

void BitmapContext::clip(const Rect& rect)
{
    const Rect r = rect.standardized();
    // Standardized first, so a rectangle with a negative width or height clips the same area.
    cairo_rectangle(cairo_.get(), r.minX(), r.minY(), r.width(), r.height());
    cairo_clip(cairo_.get());
}

void BitmapContext::clip(const Path& path)
{
    // Starts a new path so no leftover path joins the clip.
    cairo_new_path(cairo_.get());
    path.appendTo(cairo_.get());
    cairo_clip(cairo_.get());
}

void BitmapContext::setColor(Color color)
{
    cairo_set_source_rgba(cairo_.get(), color.redUnit(), color.greenUnit(), color.blueUnit(), color.alpha());
}

void BitmapContext::applyStroke(const StrokeStyle& style)
{
    cairo_set_line_width(cairo_.get(), style.lineWidth);
    cairo_set_line_cap(cairo_.get(), cairoCap(style.cap));
    cairo_set_line_join(cairo_.get(), cairoJoin(style.join));
    // An empty dash list gives solid lines.
    cairo_set_dash(cairo_.get(), style.dashes.data(), static_cast<int>(style.dashes.size()), style.dashPhase);
}

void BitmapContext::fillRect(const Rect& rect, Color color)
{
    fillPath(Path().addRect(rect), color);
}

void BitmapContext::strokeRect(const Rect& rect, Color color, const StrokeStyle& style)
{
    strokePath(Path().addRect(rect), color, style);
}

void BitmapContext::clearRect(const Rect& rect)
{
    // save() and restore() keep Clear to this one fill; the color does not matter, since Clear
    // erases whatever the rectangle covers.
    save();
    setBlendMode(BlendMode::Clear);
    fillRect(rect, Color::clear());
    restore();
}

void BitmapContext::fillPath(const Path& path, Color color)
{
    cairo_new_path(cairo_.get());
    path.appendTo(cairo_.get());
    setColor(color);
    cairo_fill(cairo_.get());
}

void BitmapContext::strokePath(const Path& path, Color color, const StrokeStyle& style)
{
    // The stroke settings are saved and restored so they do not carry over to later strokes.
    cairo_save(cairo_.get());
    cairo_new_path(cairo_.get());
    path.appendTo(cairo_.get());
    setColor(color);
    applyStroke(style);
    cairo_stroke(cairo_.get());
    cairo_restore(cairo_.get());
}

void BitmapContext::drawImage(const Image& image, const Rect& rect, double alpha)
{
    const Rect destination = rect.standardized();
    // Non-finite or empty destinations and images without pixels draw nothing.
    if (!isFinite(destination) || destination.isEmpty() || image.pixelWidth() == 0 || image.pixelHeight() == 0) {
        return;
    }
    if (drawDownscaled(image, destination, alpha)) {
        return;
    }
    const EdgeInsets& caps = image.capInsets();
    const Size points = image.size();
    const auto columns = bands(points.width, image.scale(), caps.left, caps.right, destination.minX(), destination.width());
    const auto rows = bands(points.height, image.scale(), caps.top, caps.bottom, destination.minY(), destination.height());
    // Three bands on each axis make nine patches: corners keep their size, edges stretch along one
    // axis, the centre along both.
    for (const Band& row : rows) {
        for (const Band& column : columns) {
            drawPatch(cairo_.get(), image.surface(), column, row, alpha);
        }
    }
}

bool BitmapContext::drawDownscaled(const Image& image, const Rect& destination, double alpha)
{
    if (image.isStretchable()) {
        return false;
    }
    cairo_matrix_t matrix;
    cairo_get_matrix(cairo_.get(), &matrix);
    // Rotation or skew in the matrix leaves no pixel-exact target size, so the general path is
    // used.
    if (matrix.xy != 0 || matrix.yx != 0) {
        return false;
    }
    // The destination size in device pixels: 50 by 50 points at scale 2 with a 200 by 200 pixel
    // image give 100 by 100, smaller on both axes, so the downscaled copy is used.
    const int pixelWidth = static_cast<int>(std::lround(std::abs(matrix.xx) * destination.width()));
    const int pixelHeight = static_cast<int>(std::lround(std::abs(matrix.yy) * destination.height()));
    const bool smaller = pixelWidth < image.pixelWidth() || pixelHeight < image.pixelHeight();
    const bool notLarger = pixelWidth <= image.pixelWidth() && pixelHeight <= image.pixelHeight();
    // Only shrinking on at least one axis and growing on none qualifies; the exact size or any
    // enlargement takes the patch path.
    if (pixelWidth < 1 || pixelHeight < 1 || !smaller || !notLarger) {
        return false;
    }
    const SurfaceHandle copy = image.downscaledSurface(pixelWidth, pixelHeight);
    // The copy's source size equals the destination's device size, so the context's scale maps it
    // nearly pixel for pixel.
    drawPatch(cairo_.get(), copy.get(), {0, double(pixelWidth), destination.minX(), destination.width()},
              {0, double(pixelHeight), destination.minY(), destination.height()}, alpha);
    return true;
}

PangoContext* BitmapContext::textContext()
{
    if (!textContext_) {
        // Created on first use from the calling thread's font map and configured once.
        textContext_.reset(pango_font_map_create_context(FontPreparation::threadFontMap()));
        PangoTextLayout::configure(textContext_.get());
    }
    // Updated on every call so Pango's layout matches the current transform.
    pango_cairo_update_context(cairo_.get(), textContext_.get());
    return textContext_.get();
}

Size BitmapContext::drawText(std::string_view text, const Font& font, Color color, const Rect& rect,
                             LineBreakMode mode, TextAlignment alignment, int maxLines)
{
    const Rect box = rect.standardized();
    const auto layout = TextLayoutCache::forThisThread().layout(text, {font, box.width(), mode, maxLines, alignment},
                                                                textScale());
    drawTextLayout(*layout, color, box.origin);
    return layout->size();
}

Size BitmapContext::drawText(std::string_view text, const Font& font, Color color, Point origin)
{
    const auto layout = TextLayoutCache::forThisThread().layout(text, {font, std::nullopt}, textScale());
    drawTextLayout(*layout, color, origin);
    return layout->size();
}

TextLayoutCache::Scale BitmapContext::textScale() const
{
    cairo_matrix_t matrix;
    cairo_get_matrix(cairo_.get(), &matrix);
    // Only the linear part of the matrix is passed, without the translation, so moving text does
    // not change its scale.
    return {matrix.xx, matrix.yx, matrix.xy, matrix.yy};
}

void BitmapContext::drawTextLayout(const PangoTextLayout& layout, Color color, Point origin)
{
    setColor(color);
    layout.draw(cairo_.get(), origin);
}

Size BitmapContext::drawStyledText(const std::vector<StyledSpan>& spans, const Rect& rect)
{
    const Rect box = rect.standardized();
    const StyledTextLayout layout(textContext(), spans, box.width());
    layout.draw(cairo_.get(), box.origin, box.height());
    return layout.size();
}

void BitmapContext::beginTransparencyLayer()
{
    cairo_push_group(cairo_.get());
    // Layers share the blend-mode stack with save(), and endTransparencyLayer() pops it.
    savedBlendModes_.push_back(blendMode_);
}

void BitmapContext::endTransparencyLayer(double alpha)
{
    if (savedBlendModes_.empty()) {
        return;
    }
    // Popping the group also ends the cairo save that the push made, so the layer is painted back
    // with the blend mode in force before it began.
    cairo_pop_group_to_source(cairo_.get());
    blendMode_ = savedBlendModes_.back();
    savedBlendModes_.pop_back();
    cairo_paint_with_alpha(cairo_.get(), alpha);
}

std::shared_ptr<const Image> BitmapContext::makeImage() const
{
    return Image::fromSurface(surface_.get(), scale_);
}

}
