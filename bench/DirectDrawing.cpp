/*
 * Draws a frame in two passes: addViews walks the view tree once and turns every shown view into
 * Fill, Text and Picture items with positions in screen points, and drawFrame replays those items
 * in order onto one cairo context scaled from points to pixels. addViews appends to items_ and
 * never clears it, so a second call adds the same views again and they are drawn twice. The
 * surface, the cairo context and the pango context are made once in the constructor, and each
 * frame reuses them.
 */
#include "DirectDrawing.h"

#include "UI/ContentMode.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/View.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <cmath>

namespace bench {

namespace {

int pangoUnits(double points)
{
    // Pango measures in 1/PANGO_SCALE of a point, so a box 180 points wide becomes 180 × 1024 =
    // 184320.
    return static_cast<int>(std::lround(points * PANGO_SCALE));
}

PangoEllipsizeMode ellipsizeMode(kit::LineBreakMode mode)
{
    // Any mode other than the three truncations gets no ellipsis.
    switch (mode) {
    case kit::LineBreakMode::TruncateHead:
        return PANGO_ELLIPSIZE_START;
    case kit::LineBreakMode::TruncateMiddle:
        return PANGO_ELLIPSIZE_MIDDLE;
    case kit::LineBreakMode::TruncateTail:
        return PANGO_ELLIPSIZE_END;
    default:
        return PANGO_ELLIPSIZE_NONE;
    }
}

PangoAlignment pangoAlignment(kit::TextAlignment alignment)
{
    switch (alignment) {
    case kit::TextAlignment::Center:
        return PANGO_ALIGN_CENTER;
    case kit::TextAlignment::Right:
        return PANGO_ALIGN_RIGHT;
    default:
        return PANGO_ALIGN_LEFT;
    }
}

}

void DirectDrawing::CairoDeleter::operator()(cairo_t* cairo) const
{
    cairo_destroy(cairo);
}

void DirectDrawing::SurfaceDeleter::operator()(cairo_surface_t* surface) const
{
    cairo_surface_destroy(surface);
}

void DirectDrawing::ContextDeleter::operator()(PangoContext* context) const
{
    g_object_unref(context);
}

// The bitmap has the point size times the scale, rounded up, so 320 × 568 at scale 2 gives 640 ×
// 1136 pixels. surface_ is declared before cairo_, so cairo_create receives a live surface.
DirectDrawing::DirectDrawing(kit::Size screen, double scale)
    : scale_(scale),
      surface_(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(std::ceil(screen.width * scale)),
                                          static_cast<int>(std::ceil(screen.height * scale)))),
      cairo_(cairo_create(surface_.get()))
{
    // After this scale, every item is drawn in points. The pango context is made once here and
    // serves every text in every frame.
    cairo_scale(cairo_.get(), scale, scale);
    textContext_.reset(pango_cairo_create_context(cairo_.get()));
}

DirectDrawing::~DirectDrawing() = default;

void DirectDrawing::addViews(const kit::View& root)
{
    addView(root, {});
}

void DirectDrawing::addView(const kit::View& view, kit::Point superOrigin)
{
    // A hidden or fully transparent view is dropped together with its subviews; any other alpha is
    // ignored.
    if (view.isHidden() || view.alpha() <= 0) {
        return;
    }
    const kit::Rect frame = view.frame();
    // frame is in the superview's coordinates, so shifting it by superOrigin gives its place on
    // screen.
    const kit::Rect shown{superOrigin.x + frame.minX(), superOrigin.y + frame.minY(), frame.width(), frame.height()};
    if (!view.backgroundColor().isClear()) {
        items_.emplace_back(Fill{shown, view.backgroundColor()});
    }
    if (const auto* label = dynamic_cast<const kit::Label*>(&view); label && !label->text().empty()) {
        // The text box keeps the label's full width and takes only its vertical position and
        // height from textRectForBounds.
        const kit::Rect textRect = label->textRectForBounds(label->bounds());
        items_.emplace_back(Text{label->text(), label->drawingFont(), label->textColor(),
                                 {shown.minX(), shown.minY() + textRect.minY(), shown.width(), textRect.height()},
                                 label->lineBreakMode(), label->textAlignment(), label->numberOfLines()});
    }
    if (const auto* imageView = dynamic_cast<const kit::ImageView*>(&view); imageView && imageView->image()) {
        const auto& image = *imageView->image();
        // ScaleToFill and stretchable images take the whole bounds; any other image is placed
        // inside the bounds according to the content mode.
        const kit::Rect placed = view.contentMode() == kit::ContentMode::ScaleToFill || image.isStretchable()
                                     ? view.bounds()
                                     : kit::placeContent(view.contentMode(), image.size(), view.bounds());
        // The image is scaled here, once, so drawFrame only paints it.
        items_.emplace_back(Picture{image.scaledTo(placed.size, scale_),
                                    {shown.minX() + placed.minX(), shown.minY() + placed.minY()}});
    }
    // Subtracting the bounds origin moves subviews by the view's scroll offset: with a bounds minY
    // of 100, a subview at y 100 lands at the view's top.
    const kit::Point origin{shown.minX() - view.bounds().minX(), shown.minY() - view.bounds().minY()};
    for (const auto& subview : view.subviews()) {
        addView(*subview, origin);
    }
}

void DirectDrawing::drawFrame()
{
    for (const Item& item : items_) {
        std::visit([this](const auto& drawn) { draw(drawn); }, item);
    }
    cairo_surface_flush(surface_.get());
}

void DirectDrawing::draw(const Fill& fill)
{
    cairo_set_source_rgba(cairo_.get(), fill.color.redUnit(), fill.color.greenUnit(), fill.color.blueUnit(),
                          fill.color.alpha());
    cairo_rectangle(cairo_.get(), fill.rect.minX(), fill.rect.minY(), fill.rect.width(), fill.rect.height());
    cairo_fill(cairo_.get());
}

void DirectDrawing::draw(const Text& text)
{
    PangoLayout* layout = pango_layout_new(textContext_.get());
    pango_layout_set_text(layout, text.text.data(), static_cast<int>(text.text.size()));
    const auto description = text.font.pangoDescription();
    pango_layout_set_font_description(layout, description.get());
    // Giving the layout a width lets pango wrap or ellipsize at the box's edge.
    pango_layout_set_width(layout, pangoUnits(text.box.width()));
    pango_layout_set_alignment(layout, pangoAlignment(text.alignment));
    pango_layout_set_ellipsize(layout, ellipsizeMode(text.mode));
    if (text.maxLines > 0) {
        // A negative height caps the number of lines instead of the height; 2 lines becomes -2.
        pango_layout_set_height(layout, -text.maxLines);
    }
    cairo_set_source_rgba(cairo_.get(), text.color.redUnit(), text.color.greenUnit(), text.color.blueUnit(),
                          text.color.alpha());
    // pango_cairo_show_layout draws the layout's top-left corner at this point.
    cairo_move_to(cairo_.get(), text.box.minX(), text.box.minY());
    pango_cairo_show_layout(cairo_.get(), layout);
    // The layout is built and freed for every text in every frame.
    g_object_unref(layout);
}

void DirectDrawing::draw(const Picture& picture)
{
    cairo_save(cairo_.get());
    cairo_translate(cairo_.get(), picture.origin.x, picture.origin.y);
    // Undoing the point scale maps the already scaled image one pixel to one pixel. save and
    // restore bring the point scale back for the items that follow.
    cairo_scale(cairo_.get(), 1 / scale_, 1 / scale_);
    cairo_set_source_surface(cairo_.get(), picture.scaled->surface(), 0, 0);
    cairo_paint(cairo_.get());
    cairo_restore(cairo_.get());
}

}
