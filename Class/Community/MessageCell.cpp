#include "Community/MessageCell.h"

#include "Application/MyUserDefault.h"
#include "Graphics/Image.h"
#include "LB_Utilities/ColorChangeTo.h"
#include "LB_Utilities/MarvikButton.h"
#include "LB_Utilities/SDWebCacheCategory.h"
#include "LB_Utilities/ScreenMetrics.h"
#include "UI/LongPressGestureRecognizer.h"
#include "UI/Screen.h"

#include <limits>

namespace {

constexpr double kAskMarginPoints = 7;
constexpr double kAskButtonHeight = 40;
constexpr double kBubbleBottomCap = 4;
constexpr double kBubbleTopCapFromBottom = 5;
constexpr double kBubbleLeftCapShare = 0.5;
constexpr double kBubbleRightCapShare = 0.4;

std::shared_ptr<const kit::Image> namedImage(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

// The bubble picture stretched between its corners and its tail.
std::shared_ptr<const kit::Image> bubbleImage(bool fromUser)
{
    const auto picture = namedImage(fromUser ? "message_right.png" : "message_left.png");
    if (!picture)
        return nullptr;
    const kit::Size size = picture->size();
    return picture->resizable({size.height - kBubbleTopCapFromBottom, size.width * kBubbleLeftCapShare,
                               kBubbleBottomCap, size.width * kBubbleRightCapShare});
}

kit::Size fittedSize(const kit::Label& label, double width)
{
    return label.sizeThatFits({width, std::numeric_limits<double>::max()});
}

}

std::shared_ptr<MessageCell> MessageCell::create()
{
    auto cell = std::make_shared<MessageCell>(Token{}, "");
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    return cell;
}

MessageCell::MessageCell(Token token, std::string reuseIdentifier) : kit::TableViewCell(token, std::move(reuseIdentifier))
{
}

void MessageCell::initAskRow()
{
    const double width = ScreenMetrics::screenWidth() - 2 * kAskMarginPoints;
    askButton_ = MarvikButton::create({kAskMarginPoints, kAskMarginPoints, width, kAskButtonHeight},
                                      std::string(kAskTitle), kit::Color::white(),
                                      kit::Font::systemFont(kAskFontSize), nullptr,
                                      ColorChangeTo::createImageWithColor(kAskGreen));
    askButton_->setBackgroundImage(ColorChangeTo::createImageWithColor(kAskGreenHighlighted),
                                   kit::ControlState::Highlighted);
    std::weak_ptr<MessageCell> weak = std::static_pointer_cast<MessageCell>(shared_from_this());
    askButton_->addAction("onClickAskBtn", kit::ControlEvents::TouchUpInside, [weak](kit::Control&) {
        const auto cell = weak.lock();
        if (const auto watcher = cell ? cell->mcDelegate() : nullptr)
            watcher->onClickAskBtn();
    });
    contentView()->addSubview(askButton_);
    height_ = kAskRowHeight;
}

void MessageCell::initMessageCellContentWith()
{
    const double avatarTop = layOutDate() + kAvatarGapPoints;
    layOutAvatar(avatarTop);
    layOutTextAndBubble(avatarTop);
    listenForLongPress();
}

double MessageCell::layOutDate()
{
    if (isOneDay_)
        return kSameDayDateHeight;
    dateLabel_ = kit::Label::create();
    dateLabel_->setFont(kit::Font::systemFont(kDateFontSize));
    dateLabel_->setTextColor(kDateColor);
    dateLabel_->setTextAlignment(kit::TextAlignment::Center);
    dateLabel_->setText(msg_.msgTime());
    const double width = ScreenMetrics::screenWidth();
    dateLabel_->setFrame({0, kDateTopPoints, width, fittedSize(*dateLabel_, width).height});
    contentView()->addSubview(dateLabel_);
    return dateLabel_->frame().maxY();
}

void MessageCell::layOutAvatar(double top)
{
    const bool fromUser = msg_.isFromUser();
    avatarView_ = kit::ImageView::create(
        kit::Rect{fromUser ? kUserAvatarX : kOperatorAvatarX, top, kAvatarPoints, kAvatarPoints});
    if (!fromUser) {
        avatarView_->setImage(namedImage("touxiang3"));
    } else if (const kit::Value chosen = MyUserDefault::standardUserDefaults().getUserPic(); chosen.isData()) {
        avatarView_->setImage(kit::Image::decode(chosen.dataValue()));
    } else {
        SDWebCacheCategory::setImageWithURL(*avatarView_, MyUserDefault::standardUserDefaults().getUserIconUrl(),
                                            SDWebCacheCategory::RefreshCache::No,
                                            SDWebCacheCategory::NeedSetViewContentMode::No,
                                            SDWebCacheCategory::NeedBgColor::No, namedImage("touxiang2"));
    }
    avatarView_->setClipsToBounds(true);
    contentView()->addSubview(avatarView_);
}

void MessageCell::layOutTextAndBubble(double avatarTop)
{
    const bool fromUser = msg_.isFromUser();
    textLabel_ = kit::Label::create();
    textLabel_->setFont(kit::Font::systemFont(kTextFontSize));
    textLabel_->setTextColor(fromUser ? kUserTextColor : kOperatorTextColor);
    textLabel_->setNumberOfLines(0);
    textLabel_->setLineBreakMode(kit::LineBreakMode::WordWrap);
    textLabel_->setText(msg_.shownText());
    const kit::Size wrapped = fittedSize(*textLabel_, kTextWrapWidth);
    const double textTop = avatarTop + kTextGapPoints;

    kit::Rect bubble;
    kit::Rect text;
    if (wrapped.height >= kTallTextPoints) {
        const double left = fromUser ? kUserTextRight - wrapped.width : kOperatorTextLeft;
        text = {left, textTop, wrapped.width, wrapped.height};
        bubble = {fromUser ? kWideUserBubbleX : left - kOperatorBubbleLeadPoints, avatarTop, kWideBubbleWidth,
                  wrapped.height + kWideBubbleExtraHeight};
    } else {
        textLabel_->setNumberOfLines(1);
        const kit::Size line = fittedSize(*textLabel_, std::numeric_limits<double>::max());
        const double left = fromUser ? kUserTextRight - line.width : kOperatorTextLeft;
        text = {left, textTop, line.width, line.height};
        bubble = {left - (fromUser ? kUserBubbleLeadPoints : kOperatorBubbleLeadPoints), avatarTop,
                  line.width + kOneLineBubbleExtraWidth, kOneLineBubbleHeight};
    }
    bubbleView_ = kit::ImageView::create(bubble);
    bubbleView_->setImage(bubbleImage(fromUser));
    bubbleView_->setUserInteractionEnabled(true);
    contentView()->addSubview(bubbleView_);
    textLabel_->setFrame(text);
    contentView()->addSubview(textLabel_);
    height_ = bubble.height() > kOneLineBubbleHeight ? bubble.maxY() : avatarView_->frame().maxY();
}

void MessageCell::listenForLongPress()
{
    std::weak_ptr<MessageCell> weak = std::static_pointer_cast<MessageCell>(shared_from_this());
    auto press = kit::LongPressGestureRecognizer::create();
    press->addTarget(shared_from_this(), [weak](kit::GestureRecognizer& recognizer) {
        const auto cell = weak.lock();
        if (!cell || recognizer.state() != kit::GestureRecognizerState::Began)
            return;
        if (const auto watcher = cell->mcDelegate())
            watcher->getLongPressGestureRecognizerAndCellTag(cell->msg().msgId(), cell->tag());
    });
    kit::GestureRecognizer::addToView(press, bubbleView_);
}
