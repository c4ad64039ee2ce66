/*
 * Builds the items of a toolbar through static factories, the only code able to make the private
 * Token the constructor needs. A titled item gets a button styled and sized here; a custom item
 * keeps the caller's view as it is, and spaces carry no view.
 */
#include "UI/BarButtonItem.h"

#include "Graphics/Font.h"

namespace kit {

std::shared_ptr<BarButtonItem> BarButtonItem::withTitle(std::string title, Style style, std::function<void()> action)
{
    auto button = Button::create();
    button->setTitle(std::move(title), ControlState::Normal);
    button->setTitleColor(kTintColor, ControlState::Normal);
    // While pressed, the title keeps the tint at 30% opacity.
    button->setTitleColor(kTintColor.withAlpha(0.3), ControlState::Highlighted);
    button->titleLabel()->setFont(style == Style::Done ? Font::boldSystemFont(kTitleFontSize)
                                                       : Font::systemFont(kTitleFontSize));
    button->setContentEdgeInsets({0, kTitlePaddingPoints, 0, kTitlePaddingPoints});
    // Sized after the insets are set, so the frame includes 4 points of padding on each side;
    // width() reads this frame later.
    button->sizeToFit();
    if (action) {
        // Without an action the button gets no handler, so a touch does nothing.
        button->addAction("barButtonItemAction", ControlEvents::TouchUpInside,
                          [action = std::move(action)](Control&) { action(); });
    }
    return std::make_shared<BarButtonItem>(Token{}, Kind::Title, std::move(button), 0);
}

std::shared_ptr<BarButtonItem> BarButtonItem::withCustomView(std::shared_ptr<View> view)
{
    return std::make_shared<BarButtonItem>(Token{}, Kind::CustomView, std::move(view), 0);
}

std::shared_ptr<BarButtonItem> BarButtonItem::flexibleSpace()
{
    return std::make_shared<BarButtonItem>(Token{}, Kind::FlexibleSpace, nullptr, 0);
}

std::shared_ptr<BarButtonItem> BarButtonItem::fixedSpace(double width)
{
    return std::make_shared<BarButtonItem>(Token{}, Kind::FixedSpace, nullptr, width);
}

BarButtonItem::BarButtonItem(Token, Kind kind, std::shared_ptr<View> view, double width)
    : kind_(kind), view_(std::move(view)), width_(width)
{
}

double BarButtonItem::width() const
{
    // A titled or custom item reads its view's current frame, so resizing the view changes the
    // width the bar gives it.
    switch (kind_) {
    case Kind::FixedSpace:
        return width_;
    case Kind::FlexibleSpace:
        return 0;
    default:
        return view_ ? view_->frame().width() : 0;
    }
}

}
