/*
 * A light grey bar holding a bold, centred title label, which is added as a subview once the bar
 * exists.
 */
#include "UI/NavigationBar.h"

namespace kit {

namespace {

constexpr double kTitleMarginPoints = 60;

}

std::shared_ptr<NavigationBar> NavigationBar::create(const Rect& frame)
{
    auto bar = std::make_shared<NavigationBar>(Token{}, frame);
    bar->addSubview(bar->titleLabel_);
    return bar;
}

NavigationBar::NavigationBar(Token token, const Rect& frame) : View(token, frame), titleLabel_(Label::create())
{
    setBackgroundColor(Color::rgb(248, 248, 248));
    titleLabel_->setFont(Font::boldSystemFont(kTitleFontSize));
    titleLabel_->setTextAlignment(TextAlignment::Center);
}

void NavigationBar::setTitle(std::string title)
{
    titleLabel_->setText(std::move(title));
}

void NavigationBar::layoutSubviews()
{
    // The title keeps 60 points clear on each side, so a 320-point bar gives it 200.
    titleLabel_->setFrame(bounds().insetBy(kTitleMarginPoints, 0));
}

}
