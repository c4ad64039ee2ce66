/*
 * Tests Comment, which holds the fields read from a server dictionary as kit::Value, and
 * CommentTipCell, the table cell shown when there are no comments. They cover reading a dictionary
 * with missing keys, the fallbacks for an empty nickname or avatar, the age text for a time given
 * as a number or as numeric text, and where the cell places its picture and label.
 */
#include "Community/Comment.h"
#include "Community/CommentTipCell.h"

#include "Foundation/Clock.h"
#include "Presentation/ViewTip.h"
#include "Testing/UITestEnvironment.h"
#include "UI/ImageView.h"
#include "UI/Label.h"

#include <gtest/gtest.h>

namespace {

TEST(CommentTest, ADictionaryIsReadAsItCameWithMissingKeysLeftEmpty)
{
    const Comment empty = Comment::initCommentWithDic(kit::Value::dictionary());
    for (const kit::Value* field : {&empty.comment_id(), &empty.comment_content(), &empty.comment_pictureAry(),
                                    &empty.comment_userName(), &empty.comment_userId(), &empty.comment_userLogo(),
                                    &empty.comment_time()}) {
        EXPECT_TRUE(field->isNothing());
    }

    // The empty nickname and avatar address exercise the fallbacks checked below; the escaped
    // newline stays as backslash-n text in the content.
    kit::Value dictionary = *kit::Value::parseJson(
        R"({"Id":501,"Content":"好\\n玩","Pic":[],"UserNickName":"","UserId":"31","UserPic":"","Time":"1700000000","Extra":1})");
    const Comment comment = Comment::initCommentWithDic(dictionary);
    EXPECT_EQ(comment.comment_id(), kit::Value(501));
    EXPECT_EQ(comment.comment_content(), kit::Value("好\\n玩"));
    EXPECT_EQ(comment.shownUserName(), "31") << "an empty nickname shows the user id";
    EXPECT_FALSE(comment.hasOwnAvatar()) << "an empty avatar address counts as none";
    EXPECT_FALSE(Comment::initCommentWithDic(kit::Value::dictionary()).hasOwnAvatar());
}

TEST(CommentTest, ATimeAsANumberOrANumericTextShowsTheSameAge)
{
    kit::UITestEnvironment env;
    // One hour before now, so both forms must produce the one-hour age text.
    const double hourAgo = kit::Clock::now() - 3600;
    Comment asNumber;
    asNumber.setComment_time(kit::Value(static_cast<long long>(hourAgo)));
    Comment asText;
    asText.setComment_time(kit::Value(std::to_string(static_cast<long long>(hourAgo))));
    EXPECT_EQ(asNumber.ageText(), "1小时前");
    EXPECT_EQ(asText.ageText(), asNumber.ageText());
}

TEST(CommentTipCellTest, ThePictureIsCentredTwentyPointsAboveTheMiddleAndTheTextSixPointsBelowIt)
{
    kit::UITestEnvironment env;
    const auto cell = CommentTipCell::create(CommentTipCell::kReuseIdentifier, CommentTipCell::kRowHeight,
                                             CommentTipCell::kNoCommentText);
    const auto& tip = cell->tip();
    ASSERT_TRUE(tip && tip->imageView());
    const kit::Rect picture = tip->imageView()->frame();
    // The picture's centre is expected at (160, 80), and the label's top exactly six points under
    // the picture's bottom.
    EXPECT_DOUBLE_EQ(picture.midY(), 80);
    EXPECT_DOUBLE_EQ(picture.midX(), 160);
    // The label is taken as the tip's last subview, so a view added after it would break this
    // lookup.
    const auto text = std::dynamic_pointer_cast<kit::Label>(tip->subviews().back());
    ASSERT_TRUE(text);
    EXPECT_DOUBLE_EQ(text->frame().minY(), picture.maxY() + 6);
    EXPECT_EQ(text->text(), "这种只看贴不评论的行为\n你妈妈知道吗");
    EXPECT_EQ(cell->selectionStyle(), kit::TableViewCellSelectionStyle::None);
}

}
