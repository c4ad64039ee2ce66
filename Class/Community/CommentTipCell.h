#pragma once

#include "UI/TableViewCell.h"

#include <memory>
#include <string>

class ViewTip;

// The row that the post detail and the activity detail show in place of an
// empty comment list: the picture "a3.png" at its own size, centred, its
// centre 20 points above the middle of the row, and the text in grey,
// centred, 6 points below it. The text is set once, when the cell is made:
// a dequeued cell is not configured again.
class CommentTipCell : public kit::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "CommentTipCell";
    static constexpr double kRowHeight = 200;
    static constexpr const char* kNoCommentText = "这种只看贴不评论的行为\n你妈妈知道吗";

    static std::shared_ptr<CommentTipCell> create(std::string reuseIdentifier, double rowHeight,
                                                  const std::string& content);

    CommentTipCell(Token token, std::string reuseIdentifier);

    const std::shared_ptr<ViewTip>& tip() const { return tip_; }

private:
    std::shared_ptr<ViewTip> tip_;
};
