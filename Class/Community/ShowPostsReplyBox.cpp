/*
 * Builds the reply box's views and keeps their layout in step with the text. create() builds the
 * hairline, the text view, the placeholder and the send button, and build ends with
 * showTextState(false), so an initial draft hides the placeholder and enables sending. The screen
 * asks heightForContent for the text view's height, passes the result to growTextViewTo, and calls
 * showTextState and showPlaceholderIfEmpty as the text and editing change.
 */
#include "Community/ShowPostsReplyBox.h"

#include "Graphics/Font.h"
#include "LB_Utilities/IsEmply.h"
#include "Presentation/ColorChangeTo.h"
#include "Presentation/MarvikButton.h"
#include "Presentation/MarvikLabel.h"
#include "Presentation/ScreenMetrics.h"
#include "UI/View.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPlaceholderLeft = 15;
constexpr double kPlaceholderDrop = 3;
constexpr kit::Size kPlaceholderSize{100, 30};
constexpr double kPlaceholderFontSize = 14;
constexpr double kSendFontSize = 14;
constexpr double kHairline = 0.5;

}

std::shared_ptr<ShowPostsReplyBox> ShowPostsReplyBox::create(const kit::Rect& frame, const std::string& text)
{
    auto box = std::make_shared<ShowPostsReplyBox>(Token{}, frame);
    box->build(text);
    return box;
}

ShowPostsReplyBox::ShowPostsReplyBox(Token token, const kit::Rect& frame) : kit::View(token, frame) {}

void ShowPostsReplyBox::build(const std::string& text)
{
    const double width = ScreenMetrics::screenWidth();
    setBackgroundColor(kBackground);
    setAutoresizingMask(kit::Autoresizing::FlexibleWidth | kit::Autoresizing::FlexibleTopMargin);
    // A hairline across the box's top edge, stretched with the box's width.
    auto line = kit::View::create({0, 0, width, kHairline});
    line->setBackgroundColor(kLineColor);
    line->setAutoresizingMask(kit::Autoresizing::FlexibleWidth);
    addSubview(line);

    textView_ = kit::TextView::create(kTextViewFrame);
    textView_->setContentInset({0, kSideInset, 0, kSideInset});
    textView_->setBackgroundColor(kBackground);
    textView_->setFont(kit::Font::systemFont(kFontSize));
    textView_->setAutoresizingMask(kit::Autoresizing::FlexibleWidth);
    textView_->setText(text);
    addSubview(textView_);

    messageLab_ = MarvikLabel::create(
        {kPlaceholderLeft, kTextViewFrame.minY() + kPlaceholderDrop, kPlaceholderSize.width, kPlaceholderSize.height},
        kPlaceholderText, kit::Font::systemFont(kPlaceholderFontSize), kPlaceholderGrey, kit::TextAlignment::Left, 1);
    addSubview(messageLab_);

    // The button is 36 high and its top is 18 above the box's middle, so it is centred: in a box
    // 47 high its top is at 5.5. Its left edge is 66 from the screen's right, which leaves 6
    // points beside its 60 width.
    sendBtn_ = MarvikButton::create({width - kSendRightGap, frame().height() / 2 - kSendAboveMiddle, kSendSize.width,
                                     kSendSize.height},
                                    kSendTitle, kSendGreen, kit::Font::systemFont(kSendFontSize), nullptr,
                                    ColorChangeTo::createImageWithColor(kit::Color::white()));
    sendBtn_->setBackgroundImage(ColorChangeTo::createImageWithColor(kHighlightGrey), kit::ControlState::Highlighted);
    sendBtn_->setBorderWidth(kHairline);
    sendBtn_->setBorderColor(kLineColor);
    addSubview(sendBtn_);
    showTextState(false);
}

double ShowPostsReplyBox::heightForContent(double contentHeight) const
{
    // The tallest text view is kMaxLines font lines, rounded up, plus the text inset above and
    // below; the floor is the frame's 43, and std::max keeps the upper bound from falling below
    // that floor for a small font.
    const double lines = kit::Font::systemFont(kFontSize).lineHeight() * kMaxLines;
    const double most = std::ceil(lines) + 2 * kit::TextView::kTextInsetPoints;
    return std::clamp(contentHeight, kTextViewFrame.height(), std::max(most, kTextViewFrame.height()));
}

void ShowPostsReplyBox::growTextViewTo(double height)
{
    const double change = height - textView_->frame().height();
    // No change means no frames are set.
    if (change == 0)
        return;
    kit::Rect box = frame();
    // The box's top moves up by as much as the text view grows, so its bottom stays put: going
    // from 43 to 61 gives change 18, so the box's y drops by 18 and its height rises by 18.
    box.origin.y -= change;
    box.size.height += change;
    setFrame(box);
    kit::Rect text = textView_->frame();
    text.size.height = height;
    textView_->setFrame(text);
    kit::Rect send = sendBtn_->frame();
    // The box moved up by change, so moving the button down by change inside the box keeps it at
    // the same place on the screen.
    send.origin.y += change;
    sendBtn_->setFrame(send);
}

void ShowPostsReplyBox::showTextState(bool sending)
{
    const bool empty = IsEmply::isEmply(textView_->text());
    // The placeholder shows only on empty text, and the button is enabled only with text and no
    // reply on its way.
    messageLab_->setHidden(!empty);
    sendBtn_->setEnabled(!empty && !sending);
}

void ShowPostsReplyBox::showPlaceholderIfEmpty()
{
    if (IsEmply::isEmply(textView_->text()))
        messageLab_->setHidden(false);
}
