#pragma once

#include "Graphics/Color.h"
#include "UI/Button.h"
#include "UI/TextView.h"
#include "UI/View.h"

#include <memory>
#include <string>

class MarvikLabel;

// The reply box at the bottom of a post's detail: a text view of one line
// that grows to two as the user types (the box grows upward, the send
// button keeps its place on the screen), a placeholder while the text is
// empty, and the send button, enabled while there is text and no reply is
// on its way. The screen is the text view's delegate and moves the box with
// the keyboard. Main thread only.
class ShowPostsReplyBox : public kit::View {
public:
    static constexpr double kRestHeight = 47;
    static constexpr kit::Rect kTextViewFrame{6, 7, 240, 43};
    static constexpr int kMaxLines = 2;
    static constexpr double kFontSize = 15;
    static constexpr double kSideInset = 5;
    static constexpr kit::Size kSendSize{60, 36};
    static constexpr double kSendRightGap = 66;
    static constexpr double kSendAboveMiddle = 18;
    static constexpr kit::Color kBackground = kit::Color::rgb(248, 248, 248);
    static constexpr kit::Color kLineColor = kit::Color::rgb(200, 200, 200);
    static constexpr kit::Color kSendGreen = kit::Color::rgb(112, 166, 35);
    static constexpr kit::Color kPlaceholderGrey = kit::Color::rgb(137, 142, 145);
    static constexpr kit::Color kHighlightGrey = kit::Color::rgb(230, 230, 230);
    static constexpr const char* kPlaceholderText = "请输入回复内容";
    static constexpr const char* kSendTitle = "发送";

    static std::shared_ptr<ShowPostsReplyBox> create(const kit::Rect& frame, const std::string& text);
    ShowPostsReplyBox(Token token, const kit::Rect& frame);

    const std::shared_ptr<kit::TextView>& textView() const { return textView_; }
    const std::shared_ptr<MarvikLabel>& messageLab() const { return messageLab_; }
    const std::shared_ptr<kit::Button>& sendBtn() const { return sendBtn_; }

    // The text view's height for the content height it reports: one line at
    // least, kMaxLines at most.
    double heightForContent(double contentHeight) const;
    // Grows or shrinks the text view to `height`, the box upward with it.
    void growTextViewTo(double height);
    // The placeholder and the send button follow the text; `sending` keeps
    // the button off while a reply is on its way.
    void showTextState(bool sending);
    // The placeholder alone, when editing ends.
    void showPlaceholderIfEmpty();

private:
    void build(const std::string& text);

    std::shared_ptr<kit::TextView> textView_;
    std::shared_ptr<MarvikLabel> messageLab_;
    std::shared_ptr<kit::Button> sendBtn_;
};
