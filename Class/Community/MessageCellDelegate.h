#pragma once

// What a row of the message centre asks of the screen: a long press on a
// message's bubble (the message's id and the row it is in), and a tap on the
// ask row's button.
class MessageCellDelegate {
public:
    virtual ~MessageCellDelegate() = default;
    virtual void getLongPressGestureRecognizerAndCellTag(int messageId, int row) = 0;
    virtual void onClickAskBtn() = 0;
};
