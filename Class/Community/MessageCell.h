#pragma once

#include "Community/MessageCellDelegate.h"
#include "Community/SysMessage.h"
#include "UI/Button.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/TableViewCell.h"

#include <memory>

// A row of the message centre: either the ask row (the green "我要提问"
// button) or one message as a chat bubble, the user's on the right with the
// user's avatar, the operator's on the left with the operator's. Above the
// avatar stands the message's date, unless the message above is of the
// same day (isOneDay). A message of one line sits in a 37-point bubble as
// wide as its text; a longer one in a 267-point bubble. The bubble pictures
// stretch between fixed caps, so their corners and tail keep their shape.
// A long press on the bubble tells the delegate the message's id and the
// row. Cells are reused, one identifier for the ask row and one for
// messages: a message cell builds its views once and lays them out again
// for each message it is given. heightFor() gives a message row's height
// from the message alone, measured as the cell measures it.
class MessageCell : public kit::TableViewCell {
public:
    static constexpr double kAskRowHeight = 50;
    static constexpr double kAvatarPoints = 37;
    static constexpr double kUserAvatarX = 276;
    static constexpr double kOperatorAvatarX = 7;
    static constexpr double kDateTopPoints = 15;
    static constexpr double kSameDayDateHeight = 11;
    static constexpr double kAvatarGapPoints = 16;
    static constexpr double kTextGapPoints = 10;
    static constexpr double kTextWrapWidth = 242;
    static constexpr double kUserTextRight = 257;
    static constexpr double kOperatorTextLeft = 63;
    static constexpr double kTallTextPoints = 30;
    static constexpr double kWideBubbleWidth = 267;
    static constexpr double kWideBubbleExtraHeight = 24;
    static constexpr double kOneLineBubbleHeight = 37;
    static constexpr double kOneLineBubbleExtraWidth = 25;
    static constexpr double kUserBubbleLeadPoints = 8;
    static constexpr double kOperatorBubbleLeadPoints = 17;
    static constexpr double kWideUserBubbleX = 7;
    static constexpr double kDateFontSize = 11;
    static constexpr double kTextFontSize = 14;
    static constexpr double kAskFontSize = 16;
    static constexpr kit::Color kDateColor = kit::Color::rgb(137, 142, 145);
    static constexpr kit::Color kUserTextColor = kit::Color::rgb(66, 68, 70);
    static constexpr kit::Color kOperatorTextColor = kit::Color::rgb(255, 170, 25);
    static constexpr kit::Color kAskGreen = kit::Color::rgb(112, 166, 35);
    static constexpr kit::Color kAskGreenHighlighted = kit::Color::rgb(139, 183, 76);
    static constexpr const char* kAskTitle = "我要提问";

    enum class Kind { Ask, Message };
    static constexpr const char* kAskIdentifier = "MessageAskCell";
    static constexpr const char* kMessageIdentifier = "MessageCell";

    static std::shared_ptr<MessageCell> create(Kind kind);
    // getMessageCellHeight() of a cell given `message` and `isOneDay`.
    static double heightFor(const SysMessage& message, bool isOneDay);

    MessageCell(Token token, std::string reuseIdentifier);

    std::shared_ptr<MessageCellDelegate> mcDelegate() const { return mcDelegate_.lock(); }
    void setMcDelegate(std::weak_ptr<MessageCellDelegate> delegate) { mcDelegate_ = std::move(delegate); }
    const SysMessage& msg() const { return msg_; }
    void setMsg(SysMessage message) { msg_ = std::move(message); }
    bool isOneDay() const { return isOneDay_; }
    void setIsOneDay(bool oneDay) { isOneDay_ = oneDay; }

    // The ask row.
    void initAskRow();
    // A message row, from msg() and isOneDay().
    void initMessageCellContentWith();
    double getMessageCellHeight() const { return height_; }

    const std::shared_ptr<kit::Label>& dateLabel() const { return dateLabel_; }
    const std::shared_ptr<kit::ImageView>& avatarView() const { return avatarView_; }
    const std::shared_ptr<kit::ImageView>& bubbleView() const { return bubbleView_; }
    const std::shared_ptr<kit::Label>& textLabel() const { return textLabel_; }
    const std::shared_ptr<kit::Button>& askButton() const { return askButton_; }

private:
    struct Measure;
    static Measure measure(const SysMessage& message, bool isOneDay);
    void buildMessageViews();
    void layOutDate(const Measure& measured);
    void layOutAvatar(double top);
    void layOutTextAndBubble(const Measure& measured);
    void listenForLongPress();

    std::weak_ptr<MessageCellDelegate> mcDelegate_;
    SysMessage msg_;
    bool isOneDay_ = false;
    double height_ = kAskRowHeight;
    std::shared_ptr<kit::Label> dateLabel_;
    std::shared_ptr<kit::ImageView> avatarView_;
    std::shared_ptr<kit::ImageView> bubbleView_;
    std::shared_ptr<kit::Label> textLabel_;
    std::shared_ptr<kit::Button> askButton_;
};
