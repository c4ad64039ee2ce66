/*
 * Lays out a bar's item views from left to right and keeps the background and hairline in step
 * with the bar style. setItems() takes the old items' views out, adds the new ones and asks for
 * layout. layoutSubviews() then adds up the margins, gaps and item widths, shares what is left
 * among flexible spaces, and centres each view vertically at its x.
 */
#include "UI/Toolbar.h"

#include <algorithm>

namespace kit {

namespace {

constexpr Color kDefaultBarColor = Color::rgb(247, 247, 247);
constexpr Color kBlackBarColor = Color::rgb(24, 24, 24);
constexpr Color kHairlineColor = Color::rgb(178, 178, 178);

}

std::shared_ptr<Toolbar> Toolbar::create(const Rect& frame)
{
    auto toolbar = std::make_shared<Toolbar>(Token{}, frame);
    toolbar->addSubview(toolbar->hairline_);
    return toolbar;
}

Toolbar::Toolbar(Token token, const Rect& frame) : View(token, frame), hairline_(View::create())
{
    hairline_->setBackgroundColor(kHairlineColor);
    hairline_->setUserInteractionEnabled(false);
    setBarStyle(BarStyle::Default);
}

void Toolbar::setBarStyle(BarStyle style)
{
    barStyle_ = style;
    setBackgroundColor(style == BarStyle::Black ? kBlackBarColor : kDefaultBarColor);
    hairline_->setHidden(style == BarStyle::Black);
}

void Toolbar::setItems(std::vector<std::shared_ptr<BarButtonItem>> items)
{
    for (const auto& item : items_) {
        // Only views that still sit in this toolbar are removed, so a view that has since moved
        // elsewhere stays there.
        if (item->view() && item->view()->superview().get() == this) {
            item->view()->removeFromSuperview();
        }
    }
    items_ = std::move(items);
    for (const auto& item : items_) {
        if (item->view()) {
            addSubview(item->view());
        }
    }
    setNeedsLayout();
}

void Toolbar::layoutSubviews()
{
    hairline_->setFrame({0, 0, bounds().width(), kHairlinePoints});
    if (items_.empty()) {
        return;
    }
    // Margins at both ends plus one gap between each pair of items: 3 items give 24 + 20 = 44
    // points before their widths.
    double fixedWidth = 2 * kEdgeMarginPoints + kItemGapPoints * static_cast<double>(items_.size() - 1);
    int flexibleCount = 0;
    for (const auto& item : items_) {
        fixedWidth += item->width();
        flexibleCount += item->kind() == BarButtonItem::Kind::FlexibleSpace ? 1 : 0;
    }
    const double flexibleWidth =
        flexibleCount == 0 ? 0 : std::max(0.0, bounds().width() - fixedWidth) / static_cast<double>(flexibleCount);
    double x = kEdgeMarginPoints;
    for (const auto& item : items_) {
        const bool flexible = item->kind() == BarButtonItem::Kind::FlexibleSpace;
        const double width = flexible ? flexibleWidth : item->width();
        if (const auto& view = item->view()) {
            const Size size = view->frame().size;
            view->setFrame({x, (bounds().height() - size.height) / 2, size.width, size.height});
        }
        x += width + kItemGapPoints;
    }
}

}
