/*
 * Builds the message centre's rows: an ask row holding one button, or a message row with a date,
 * an avatar, a bubble and its text. measure() alone computes a message row's geometry. heightFor()
 * and initMessageCellContentWith() both call it, so the table's heights and the laid-out frames
 * agree. Message views are built once per cell and reused for each message it shows, so every
 * layout step sets its properties anew. Taps on the ask button and long presses on the bubble
 * reach mcDelegate() through weak references to the cell.
 */
#include "Community/MessageCell.h"

#include "Graphics/Image.h"
#include "Graphics/TextFitting.h"
#include "Presentation/ColorChangeTo.h"
#include "Presentation/MarvikButton.h"
#include "Presentation/SDWebCacheCategory.h"
#include "Presentation/ScreenMetrics.h"
#include "Presentation/SignedInAvatar.h"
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
    // Looked up at the main screen's scale; the result may be null, as bubbleImage() checks.
    return kit::Image::named(name, kit::Screen::main().scale());
}

// The bubble picture stretched between its corners and its tail.
std::shared_ptr<const kit::Image> bubbleImage(bool fromUser)
{
    const auto picture = namedImage(fromUser ? "message_right.png" : "message_left.png");
    // A missing picture leaves the bubble without an image.
    if (!picture)
        return nullptr;
    const kit::Size size = picture->size();
    // The insets come from the picture's own size: a 40 by 30 picture gives 25, 20, 4 and 16
    // points, in the order written.
    return picture->resizable({size.height - kBubbleTopCapFromBottom, size.width * kBubbleLeftCapShare,
                               kBubbleBottomCap, size.width * kBubbleRightCapShare});
}

// Serves as an unbounded width or height when fitting text.
constexpr double kUnlimited = std::numeric_limits<double>::max();

}

// What a message row measures: where its avatar stands, its text wrapped or
// in one line, and the row's height. The cell lays itself out by it and the
// list's height function reads the height from it, so both always agree.
struct MessageCell::Measure {
    double avatarTop = 0;
    double dateHeight = 0;
    bool wide = false;
    kit::Size text;
    double height = 0;
};

MessageCell::Measure MessageCell::measure(const SysMessage& message, bool isOneDay)
{
    Measure measured;
    // A same-day row has no date label; its avatar starts below the fixed kSameDayDateHeight
    // instead.
    double dateBottom = kSameDayDateHeight;
    if (!isOneDay) {
        const double width = ScreenMetrics::screenWidth();
        // The date is fitted in one truncated line across the screen's width, so it takes a single
        // line's height.
        measured.dateHeight = kit::TextFitting::size(message.msgTime(), kit::Font::systemFont(kDateFontSize),
                                                     {width, kUnlimited}, kit::LineBreakMode::TruncateTail, 1)
                                  .height;
        dateBottom = kDateTopPoints + measured.dateHeight;
    }
    measured.avatarTop = dateBottom + kAvatarGapPoints;
    const kit::Font font = kit::Font::systemFont(kTextFontSize);
    const kit::Size wrapped =
        kit::TextFitting::size(message.shownText(), font, {kTextWrapWidth, kUnlimited}, kit::LineBreakMode::WordWrap, 0);
    // A text whose wrapped height reaches kTallTextPoints is shown wrapped. A shorter one is
    // measured again in one unbounded line, so its bubble hugs the text's width.
    measured.wide = wrapped.height >= kTallTextPoints;
    if (measured.wide) {
        measured.text = wrapped;
        // Wide rows grow with their text, while one-line rows always end at the avatar's bottom.
        measured.height = measured.avatarTop + wrapped.height + kWideBubbleExtraHeight;
    } else {
        measured.text = kit::TextFitting::size(message.shownText(), font, {kUnlimited, kUnlimited},
                                               kit::LineBreakMode::WordWrap, 1);
        measured.height = measured.avatarTop + kAvatarPoints;
    }
    return measured;
}

double MessageCell::heightFor(const SysMessage& message, bool isOneDay)
{
    return measure(message, isOneDay).height;
}

std::shared_ptr<MessageCell> MessageCell::create(Kind kind)
{
    // Separate reuse identifiers keep ask cells and message cells from being reused for one
    // another.
    auto cell = std::make_shared<MessageCell>(Token{}, kind == Kind::Ask ? kAskIdentifier : kMessageIdentifier);
    cell->setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    return cell;
}

MessageCell::MessageCell(Token token, std::string reuseIdentifier) : kit::TableViewCell(token, std::move(reuseIdentifier))
{
}

void MessageCell::initAskRow()
{
    // The height is set on every call, but the button is built once per cell, so a reused cell
    // never gets a second button.
    height_ = kAskRowHeight;
    if (askButton_)
        return;
    const double width = ScreenMetrics::screenWidth() - 2 * kAskMarginPoints;
    askButton_ = MarvikButton::create({kAskMarginPoints, kAskMarginPoints, width, kAskButtonHeight},
                                      std::string(kAskTitle), kit::Color::white(),
                                      kit::Font::systemFont(kAskFontSize), nullptr,
                                      ColorChangeTo::createImageWithColor(kAskGreen));
    askButton_->setBackgroundImage(ColorChangeTo::createImageWithColor(kAskGreenHighlighted),
                                   kit::ControlState::Highlighted);
    // The cell owns the button, so the action holds the cell weakly to avoid keeping it alive
    // through its own button.
    std::weak_ptr<MessageCell> weak = std::static_pointer_cast<MessageCell>(shared_from_this());
    askButton_->addAction("onClickAskBtn", kit::ControlEvents::TouchUpInside, [weak](kit::Control&) {
        const auto cell = weak.lock();
        if (const auto watcher = cell ? cell->mcDelegate() : nullptr)
            watcher->onClickAskBtn();
    });
    contentView()->addSubview(askButton_);
}

void MessageCell::initMessageCellContentWith()
{
    // bubbleView_ doubles as the flag that all four message views exist.
    if (!bubbleView_)
        buildMessageViews();
    // The same measurement heightFor() returns, so the frames fit the height the table gave this
    // row.
    const Measure measured = measure(msg_, isOneDay_);
    layOutDate(measured);
    layOutAvatar(measured.avatarTop);
    layOutTextAndBubble(measured);
    height_ = measured.height;
}

void MessageCell::buildMessageViews()
{
    dateLabel_ = kit::Label::create();
    dateLabel_->setFont(kit::Font::systemFont(kDateFontSize));
    dateLabel_->setTextColor(kDateColor);
    dateLabel_->setTextAlignment(kit::TextAlignment::Center);
    contentView()->addSubview(dateLabel_);
    avatarView_ = kit::ImageView::create(kit::Rect{0, 0, kAvatarPoints, kAvatarPoints});
    avatarView_->setClipsToBounds(true);
    contentView()->addSubview(avatarView_);
    bubbleView_ = kit::ImageView::create(kit::Rect{});
    bubbleView_->setUserInteractionEnabled(true);
    contentView()->addSubview(bubbleView_);
    textLabel_ = kit::Label::create();
    textLabel_->setFont(kit::Font::systemFont(kTextFontSize));
    textLabel_->setLineBreakMode(kit::LineBreakMode::WordWrap);
    contentView()->addSubview(textLabel_);
    listenForLongPress();
}

void MessageCell::layOutDate(const Measure& measured)
{
    // On the same day the label is hidden and emptied; its frame still uses measured.dateHeight,
    // which measure() left at 0.
    dateLabel_->setHidden(isOneDay_);
    dateLabel_->setText(isOneDay_ ? std::string() : msg_.msgTime());
    dateLabel_->setFrame({0, kDateTopPoints, ScreenMetrics::screenWidth(), measured.dateHeight});
}

void MessageCell::layOutAvatar(double top)
{
    const bool fromUser = msg_.isFromUser();
    // The x position depends only on who sent the message; the top comes from the measurement.
    avatarView_->setFrame({fromUser ? kUserAvatarX : kOperatorAvatarX, top, kAvatarPoints, kAvatarPoints});
    if (fromUser) {
        SignedInAvatar::showIn(*avatarView_, {.placeholder = namedImage("touxiang2")});
        return;
    }
    // Through the loader, so that a reused cell never shows the late picture
    // of the row it showed before.
    SDWebCacheCategory::setImageWithURL(*avatarView_, "", SDWebCacheCategory::RefreshCache::No,
                                        SDWebCacheCategory::NeedSetViewContentMode::No,
                                        SDWebCacheCategory::NeedBgColor::No, namedImage("touxiang3"));
}

void MessageCell::layOutTextAndBubble(const Measure& measured)
{
    const bool fromUser = msg_.isFromUser();
    const double avatarTop = measured.avatarTop;
    const kit::Size size = measured.text;
    textLabel_->setTextColor(fromUser ? kUserTextColor : kOperatorTextColor);
    textLabel_->setNumberOfLines(measured.wide ? 0 : 1);
    textLabel_->setText(msg_.shownText());
    const double textTop = avatarTop + kTextGapPoints;
    // A user's text keeps its right edge at kUserTextRight whatever its width; an operator's keeps
    // its left edge at kOperatorTextLeft.
    const double left = fromUser ? kUserTextRight - size.width : kOperatorTextLeft;
    kit::Rect bubble;
    if (measured.wide) {
        // Wide bubbles have a fixed width and grow in height with the text. The user's starts at a
        // fixed x, and the operator's starts kOperatorBubbleLeadPoints before the text.
        bubble = {fromUser ? kWideUserBubbleX : left - kOperatorBubbleLeadPoints, avatarTop, kWideBubbleWidth,
                  size.height + kWideBubbleExtraHeight};
    } else {
        // A one-line bubble starts a lead before the text, spans the text plus
        // kOneLineBubbleExtraWidth and has a fixed height.
        bubble = {left - (fromUser ? kUserBubbleLeadPoints : kOperatorBubbleLeadPoints), avatarTop,
                  size.width + kOneLineBubbleExtraWidth, kOneLineBubbleHeight};
    }
    bubbleView_->setFrame(bubble);
    bubbleView_->setImage(bubbleImage(fromUser));
    // The label gets exactly the measured text size, so its line count and the measurement agree.
    textLabel_->setFrame({left, textTop, size.width, size.height});
}

void MessageCell::listenForLongPress()
{
    std::weak_ptr<MessageCell> weak = std::static_pointer_cast<MessageCell>(shared_from_this());
    auto press = kit::LongPressGestureRecognizer::create();
    press->addTarget(shared_from_this(), [weak](kit::GestureRecognizer& recognizer) {
        const auto cell = weak.lock();
        // Only the Began state reports, so one press is reported once and not again as the finger
        // moves or lifts.
        if (!cell || recognizer.state() != kit::GestureRecognizerState::Began)
            return;
        if (const auto watcher = cell->mcDelegate())
            watcher->getLongPressGestureRecognizerAndCellTag(cell->msg().msgId(), cell->tag());
    });
    // Attached to the bubble, whose user interaction buildMessageViews() turns on so that it can
    // receive the press.
    kit::GestureRecognizer::addToView(press, bubbleView_);
}
