/*
 * Builds a two-wall row once and refills it on demand. create makes the cell, builds both halves
 * through the shared buildHalf, and wires each half's button to the tint handlers.
 * loadWithCellContent then fills each half through fillHalf and showBadge from the current
 * entries, and shows or hides the right half. The Half struct groups one side's views, so both
 * sides share the same layout and fill code. The touch handlers only change a half's background.
 */
#include "TaskHall/NewJFQCell.h"

#include "Graphics/Image.h"
#include "Presentation/ScreenMetrics.h"
#include "TaskHall/JFQClass.h"
#include "UI/Screen.h"

namespace {

// The badge is placed from this frame. Its right edge at 58, minus the 14-point overlap, puts the
// 21-point badge at x 44, so it straddles the icon's top-right corner.
constexpr kit::Rect kIconFrame{8, 12, 50, 50};
constexpr double kBadgeSize = 21;
constexpr double kBadgeOverlap = 14;
constexpr double kBadgeY = 5;
// Width 0 because fillHalf sizes the name to its text.
constexpr kit::Rect kNameFrame{63, 20, 0, 16};
constexpr double kZhuanQianY = 25;
constexpr double kBeansY = 41;
constexpr double kBeansHeight = 12;
constexpr double kNameFontSize = 16;
constexpr double kZhuanQianFontSize = 11;
// A one-digit number sits further right than a longer one, as the badge's
// picture leaves more room on its right.
constexpr double kOneDigitNudge = 2;
constexpr double kLongerNudge = 1;
constexpr double kBadgeNumberLift = 1;

}

std::shared_ptr<NewJFQCell> NewJFQCell::create(std::string reuseIdentifier)
{
    // Building and wiring come after construction because wireTouchFeedback needs
    // shared_from_this, which requires the cell to be owned by a shared_ptr already.
    auto cell = std::make_shared<NewJFQCell>(Token{}, std::move(reuseIdentifier));
    cell->build();
    cell->wireTouchFeedback();
    return cell;
}

NewJFQCell::NewJFQCell(Token token, std::string reuseIdentifier)
    : kit::TableViewCell(token, std::move(reuseIdentifier))
{
}

std::shared_ptr<kit::ImageView> NewJFQCell::loadWithAdGenXinImage(const kit::Rect& frame)
{
    auto badge = kit::ImageView::create(kit::Image::named(kBadgeImage, kit::Screen::main().scale()));
    badge->setFrame(frame);
    return badge;
}

std::shared_ptr<kit::Label> NewJFQCell::loadWithAdGenXinNumberLabel(const kit::Rect& frame)
{
    auto label = loadWithUniversalLabel(frame, kit::Font::systemFont(kBadgeFontSize));
    label->setTextAlignment(kit::TextAlignment::Center);
    label->setTextColor(kBadgeNumberColor);
    return label;
}

std::shared_ptr<kit::Label> NewJFQCell::loadWithUniversalLabel(const kit::Rect& frame, const kit::Font& font)
{
    auto label = kit::Label::create(frame);
    // Clear backgrounds let a half's touch tint show behind its labels.
    label->setBackgroundColor(kit::Color::clear());
    label->setFont(font);
    return label;
}

std::shared_ptr<kit::Label> NewJFQCell::loadWithBeanNumberLabel(const kit::Rect& frame)
{
    auto label = loadWithUniversalLabel(frame, kit::Font::boldSystemFont(kNameFontSize));
    label->setTextColor(kBeanColor);
    label->setLineBreakMode(kit::LineBreakMode::WordWrap);
    return label;
}

void NewJFQCell::build()
{
    // Example: a 320-point screen gives halves of 160. The right half starts at 160.5 with width
    // 159.5, leaving the 0.5-point divider at x 160 between them.
    const double width = ScreenMetrics::screenWidth();
    const double half = width / 2;
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    setBackgroundColor(kit::Color::clear());
    setFrame({0, 0, width, kRowHeight});
    setUserInteractionEnabled(true);
    const auto& content = contentView();

    left_ = buildHalf({0, 0, half, kRowHeight}, kLeftButtonTag);
    right_ = buildHalf({half + kLineWidth, 0, half - kLineWidth, kRowHeight}, kRightButtonTag);
    // Hidden until loadWithCellContent finds isDouble set.
    right_.view->setHidden(true);
    content->addSubview(left_.view);
    content->addSubview(right_.view);

    auto topLine = kit::View::create({0, 0, width, kLineWidth});
    topLine->setBackgroundColor(kLineColor);
    addSubview(topLine);
    auto divider = kit::View::create({half, 0, kLineWidth, kRowHeight});
    divider->setBackgroundColor(kLineColor);
    addSubview(divider);
}

NewJFQCell::Half NewJFQCell::buildHalf(const kit::Rect& frame, int buttonTag)
{
    Half half;
    half.view = kit::View::create(frame);

    half.image = kit::ImageView::create(kIconFrame);
    half.view->addSubview(half.image);

    // The button covers its whole half in the half's own coordinates, so the whole tile reacts to
    // touch.
    half.button = kit::Button::create({0, 0, frame.size.width, frame.size.height});
    half.button->setBackgroundColor(kit::Color::clear());
    half.button->setTag(buttonTag);
    half.view->addSubview(half.button);

    half.badge = loadWithAdGenXinImage({kIconFrame.maxX() - kBadgeOverlap, kBadgeY, kBadgeSize, kBadgeSize});
    half.badge->setHidden(true);
    half.view->addSubview(half.badge);

    // Starts on the badge's frame; showBadge re-centres it once the number is known.
    half.badgeNumber = loadWithAdGenXinNumberLabel(half.badge->frame());
    half.badgeNumber->setHidden(true);
    half.view->addSubview(half.badgeNumber);

    half.name = loadWithUniversalLabel(kNameFrame, kit::Font::systemFont(kNameFontSize));
    half.name->setTextColor(kNameColor);
    half.view->addSubview(half.name);

    // Provisional frame: fillHalf moves this label to the right end of the name each time it runs.
    half.zhuanQian = loadWithUniversalLabel({kNameFrame.maxX(), kZhuanQianY, 100, kZhuanQianFontSize},
                                            kit::Font::systemFont(kZhuanQianFontSize));
    half.view->addSubview(half.zhuanQian);

    half.beans = loadWithBeanNumberLabel({kNameFrame.origin.x, kBeansY, 0, kBeansHeight});
    half.view->addSubview(half.beans);
    return half;
}

void NewJFQCell::wireTouchFeedback()
{
    // For each button, touch-down tints its half, and touch-up inside, touch-up outside and cancel
    // each clear it, so the tint does not outlast the touch.
    auto self = std::static_pointer_cast<NewJFQCell>(shared_from_this());
    left_.button->addTarget(self, "changeColor:", &NewJFQCell::changeColor, kit::ControlEvents::TouchDown);
    left_.button->addTarget(self, "onClickBtn:", &NewJFQCell::onClickBtn, kit::ControlEvents::TouchUpInside);
    left_.button->addTarget(self, "revertColor:", &NewJFQCell::revertColor, kit::ControlEvents::TouchUpOutside);
    left_.button->addTarget(self, "cancelTouch", &NewJFQCell::cancelTouch, kit::ControlEvents::TouchCancel);
    right_.button->addTarget(self, "changeColor2:", &NewJFQCell::changeColor2, kit::ControlEvents::TouchDown);
    right_.button->addTarget(self, "onClickBtn2:", &NewJFQCell::onClickBtn2, kit::ControlEvents::TouchUpInside);
    right_.button->addTarget(self, "revertColor2:", &NewJFQCell::revertColor2, kit::ControlEvents::TouchUpOutside);
    right_.button->addTarget(self, "cancelTouch2", &NewJFQCell::cancelTouch2, kit::ControlEvents::TouchCancel);
}

void NewJFQCell::loadWithCellContent()
{
    // A default-constructed entry gives a half with no wall an empty name, "+0" and no badge.
    const JFQClass noWall;
    fillHalf(left_, leftJFQ_ ? *leftJFQ_ : noWall, true);
    // The right half is filled even when the row is not double, but with inUse false its badge
    // stays hidden.
    fillHalf(right_, rightJFQ_ ? *rightJFQ_ : noWall, isDouble_);
    right_.view->setHidden(!isDouble_);
}

void NewJFQCell::fillHalf(Half& half, const JFQClass& wall, bool inUse)
{
    showBadge(half, inUse ? wall.add_ad() : 0);

    half.name->setText(wall.name().value_or(""));
    half.name->sizeToFit();

    half.zhuanQian->setText(kZhuanQianText);
    half.zhuanQian->setTextColor(kit::Color::gray());
    half.zhuanQian->sizeToFit();
    kit::Rect zhuanQian = half.zhuanQian->frame();
    // Keeps the channel label against the name's right edge and top, whatever the name's width.
    zhuanQian.origin = {half.name->frame().maxX(), half.name->frame().origin.y};
    half.zhuanQian->setFrame(zhuanQian);

    // Example: an add_gold of 300 shows "+300".
    half.beans->setText(std::string("+").append(std::to_string(wall.add_gold())));
    half.beans->sizeToFit();
}

void NewJFQCell::showBadge(Half& half, int newOffers)
{
    const bool shown = newOffers != 0;
    half.badge->setHidden(!shown);
    half.badgeNumber->setHidden(!shown);
    if (!shown)
        return;
    const std::string number = std::to_string(newOffers);
    half.badgeNumber->setText(number);
    // Example: a count of 9 keeps font 11, while 10 and above switch to font 10.
    half.badgeNumber->setFont(
        kit::Font::systemFont(newOffers >= kSmallBadgeFontFrom ? kSmallBadgeFontSize : kBadgeFontSize));
    half.badgeNumber->sizeToFit();
    const kit::Rect badge = half.badge->frame();
    kit::Rect label = half.badgeNumber->frame();
    const double nudge = number.size() == 1 ? kOneDigitNudge : kLongerNudge;
    // Example: on the badge at x 44 with width 21, a one-digit label 7 points wide lands at 44 + 7
    // + 2 = 53, and a label 13 points wide lands at 44 + 4 + 1 = 49.
    label.origin.x = badge.origin.x + (badge.size.width - label.size.width) / 2 + nudge;
    label.origin.y = badge.origin.y + (badge.size.height - label.size.height) / 2 - kBadgeNumberLift;
    half.badgeNumber->setFrame(label);
}

void NewJFQCell::changeColor(kit::Control& /*sender*/)
{
    left_.view->setBackgroundColor(kTouchedColor);
}

void NewJFQCell::revertColor(kit::Control& /*sender*/)
{
    left_.view->setBackgroundColor(kit::Color::clear());
}

void NewJFQCell::onClickBtn(kit::Control& /*sender*/)
{
    // Clears the tint only; the tap's own action is whatever the task hall added to the button.
    left_.view->setBackgroundColor(kit::Color::clear());
}

// Registered without a sender, so it takes none.
void NewJFQCell::cancelTouch()
{
    left_.view->setBackgroundColor(kit::Color::clear());
}

void NewJFQCell::changeColor2(kit::Control& /*sender*/)
{
    right_.view->setBackgroundColor(kTouchedColor);
}

void NewJFQCell::revertColor2(kit::Control& /*sender*/)
{
    right_.view->setBackgroundColor(kit::Color::clear());
}

void NewJFQCell::onClickBtn2(kit::Control& /*sender*/)
{
    right_.view->setBackgroundColor(kit::Color::clear());
}

void NewJFQCell::cancelTouch2()
{
    right_.view->setBackgroundColor(kit::Color::clear());
}
