/*
 * Keeps the page count and current page of a dot row consistent, and asks for a redraw on every
 * change. setNumberOfPages re-clamps the current page through setCurrentPage, so cutting the count
 * below it moves it to the last page. Taps and drawing both check showsDots() first, so a control
 * that shows no dots neither draws nor reacts to touches.
 */
#include "UI/PageControl.h"

#include "Graphics/BitmapContext.h"
#include "Graphics/Path.h"
#include "UI/Touch.h"

#include <algorithm>

namespace kit {

std::shared_ptr<PageControl> PageControl::create(const Rect& frame)
{
    return std::make_shared<PageControl>(Token{}, frame);
}

PageControl::PageControl(Token token, const Rect& frame) : Control(token, frame)
{
    setBackgroundColor(Color::clear());
}

void PageControl::setNumberOfPages(int pages)
{
    numberOfPages_ = std::max(pages, 0);
    setCurrentPage(currentPage_);
    setNeedsDisplay();
}

void PageControl::setCurrentPage(int page)
{
    // With no pages the upper bound is 0, so the current page is 0 even when the count is 0; with
    // 5 pages a request for page 7 becomes 4.
    currentPage_ = std::clamp(page, 0, std::max(numberOfPages_ - 1, 0));
    setNeedsDisplay();
}

void PageControl::setHidesForSinglePage(bool hides)
{
    hidesForSinglePage_ = hides;
    setNeedsDisplay();
}

void PageControl::setPageIndicatorTintColor(const Color& color)
{
    pageColor_ = color;
    setNeedsDisplay();
}

void PageControl::setCurrentPageIndicatorTintColor(const Color& color)
{
    currentPageColor_ = color;
    setNeedsDisplay();
}

bool PageControl::showsDots() const
{
    return numberOfPages_ > 1 || (numberOfPages_ == 1 && !hidesForSinglePage_);
}

Size PageControl::sizeForNumberOfPages(int pages) const
{
    if (pages <= 0) {
        return {};
    }
    // Three pages give 3 × 7 + 2 × 9 = 39 points wide and 7 high.
    return {pages * kDotDiameterPoints + (pages - 1) * kDotSpacingPoints, kDotDiameterPoints};
}

void PageControl::touchesEnded(const Touches& touches)
{
    Control::touchesEnded(touches);
    if (touches.empty() || !isEnabled() || !showsDots()) {
        return;
    }
    const Point location = touches.front()->locationInView(this);
    if (!pointInside(location)) {
        return;
    }
    // Only which half of the bounds was tapped decides the direction, not which dot; a tap at x =
    // 60 in a 100-point-wide control steps one page on.
    const int step = location.x >= bounds().width() / 2 ? 1 : -1;
    const int before = currentPage_;
    setCurrentPage(currentPage_ + step);
    // At the first or last page the clamp leaves the page unchanged, and then no ValueChanged is
    // sent.
    if (currentPage_ != before) {
        sendActionsForControlEvents(ControlEvents::ValueChanged);
    }
}

void PageControl::drawRect(GraphicsContext& context, const Rect&)
{
    if (!showsDots()) {
        return;
    }
    const Size dots = sizeForNumberOfPages(numberOfPages_);
    // Centres the row of dots; when the bounds are narrower than the dots, left goes negative and
    // the outer dots fall outside the bounds.
    const double left = (bounds().width() - dots.width) / 2;
    const double top = (bounds().height() - dots.height) / 2;
    for (int page = 0; page < numberOfPages_; ++page) {
        Path dot;
        dot.addEllipse({left + page * (kDotDiameterPoints + kDotSpacingPoints), top, kDotDiameterPoints,
                        kDotDiameterPoints});
        context.fillPath(dot, page == currentPage_ ? currentPageColor_ : pageColor_);
    }
}

}
