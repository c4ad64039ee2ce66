// The composer lived through as a person lives it, in the window against the
// real web service. A question with a photo from the album goes to the
// operator and shows in the message centre; the operator's answer arrives;
// the user deletes it and it stays gone when the centre is opened again. An
// activity comment with a photo, written from the activity's page, shows
// there, and again when the page is opened anew from the service.

#include "ActivityCentre/ActivityCenterViewController.h"
#include "ActivityCentre/TakePartDetailCell.h"
#include "ActivityCentre/TakePartDetailViewController.h"
#include "ActivityCentre/TakePartTableView.h"
#include "Application/AppDelegate.h"
#include "Application/AppMilestones.h"
#include "Application/RVViewController.h"
#include "Community/Comment.h"
#include "Community/CommentViewController.h"
#include "Community/MessageCell.h"
#include "Community/MessageViewController.h"
#include "Journeys/ComposerSteps.h"
#include "Journeys/JourneySteps.h"
#include "Journeys/JourneyTest.h"
#include "UI/IndexPath.h"
#include "support/Application/ShownViews.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr const char* kMessagesRow = "消息中心";
constexpr const char* kQuestion = "请问兑换的话费多久到账？截图在下面";
constexpr const char* kAnswer = "您好，话费一般在两小时内到账，请耐心等待。";
// A drag from low on the screen to high up scrolls a page's table.
constexpr kit::Point kScrollFrom{160, 480};
constexpr kit::Point kScrollTo{160, 120};
constexpr const char* kComment = "这个活动太好玩了，照片是我抽到的奖品";

bool onAccountTab(WindowRun& run)
{
    if (!run.pumpUntil([&] { return AppMilestones::showsLoadedTaskList(*run.delegate()); }))
        return false;
    JourneySteps::chooseTab(run, RVViewController::Tab::Account);
    JourneySteps::closeDisclaimer(run);
    return true;
}

// The message centre, opened from the account tab, its first page in.
std::shared_ptr<MessageViewController> openMessageCentre(WindowRun& run)
{
    if (!run.clickShowing(kMessagesRow))
        return nullptr;
    return JourneySteps::waitForScreen<MessageViewController>(run, [](const MessageViewController& centre) {
        return centre.list().currentPage() > 0 && !JourneySteps::loadingShows();
    });
}

std::shared_ptr<MessageCell> shownMessage(const MessageViewController& centre, const std::string& text)
{
    for (const auto& cell : centre.messageTable()->visibleCells()) {
        const auto message = std::dynamic_pointer_cast<MessageCell>(cell);
        if (message && message->textLabel() && message->textLabel()->text() == text)
            return message;
    }
    return nullptr;
}

bool listsText(const MessageViewController& centre, const std::string& text)
{
    const auto& entries = centre.list().entries();
    return std::any_of(entries.begin(), entries.end(),
                       [&](const kit::Value& entry) { return entry["Msg"].description() == text; });
}

std::string withOnePhoto(const std::string& text)
{
    return std::string(CommentViewController::kPictureMarker) + text;
}

// The first daily activity's page, opened from the activity centre's list
// once the list is in and its page at rest (a tap on a pager still moving
// would only stop it).
std::shared_ptr<TakePartDetailViewController> openFirstActivity(WindowRun& run)
{
    const auto& centre = run.delegate()->wel()->active();
    if (!run.pumpUntil([&] {
            const auto& list = centre->takePartTableView();
            return list && !list->isRequesting() && !list->list().shownRows().empty()
                && list->convertPointToScreen({0, 0}).x == 0;
        }))
        return nullptr;
    const auto& list = centre->takePartTableView();
    run.click(list->cellForRowAtIndexPath(kit::IndexPath::indexPathForRowInSection(0, 0)));
    return JourneySteps::waitForScreen<TakePartDetailViewController>(
        run, [](const TakePartDetailViewController& detail) {
            return detail.rows().detail() && !JourneySteps::loadingShows();
        });
}

const Comment* commentWithText(const TakePartDetailViewController& detail, const std::string& text)
{
    for (const auto& comment : detail.rows().comments()) {
        if (comment.comment_content().description() == text)
            return &comment;
    }
    return nullptr;
}

using CommunityJourneyTest = JourneyTest;

TEST_F(CommunityJourneyTest, AQuestionWithAPhotoIsAnsweredAndADeletedMessageStaysGone)
{
    ComposerSteps::putPhotoInAlbum();
    WindowRun& run = launch();
    ASSERT_TRUE(onAccountTab(run));
    auto centre = openMessageCentre(run);
    ASSERT_NE(centre, nullptr) << "the message centre did not load";

    const auto askRowPath = kit::IndexPath::indexPathForRowInSection(MessageList::kAskRow, 0);
    const auto askRow = std::dynamic_pointer_cast<MessageCell>(centre->messageTable()->cellForRowAtIndexPath(askRowPath));
    ASSERT_NE(askRow, nullptr);
    run.click(askRow->askButton());
    const auto composer = ComposerSteps::waitForComposer(run);
    ASSERT_NE(composer, nullptr) << "the ask row did not open the composer";
    ASSERT_TRUE(ComposerSteps::attachAlbumPhoto(run, *composer)) << "no photo came from the album";
    ComposerSteps::write(run, *composer, kQuestion);
    ASSERT_TRUE(ComposerSteps::send(run, *composer)) << "the question was not sent";
    EXPECT_TRUE(run.pumpUntil([&] { return ShownViews::label(withOnePhoto(kQuestion)) != nullptr; }))
        << "the question does not show on top of the centre";

    // The operator answers; the user comes back to the centre.
    ASSERT_TRUE(service.admin({"send-message", userId(), kAnswer}));
    JourneySteps::leave(run, centre->headBar());
    centre = openMessageCentre(run);
    ASSERT_NE(centre, nullptr);
    EXPECT_TRUE(listsText(*centre, withOnePhoto(kQuestion))) << "the service does not list the question with its photo";
    ASSERT_TRUE(run.pumpUntil([&] { return shownMessage(*centre, kAnswer) != nullptr; }))
        << "the operator's answer does not show";

    run.longPress(shownMessage(*centre, kAnswer));
    ASSERT_TRUE(run.clickShowing(MessageViewController::kDeleteTitle)) << "no delete was offered";
    EXPECT_TRUE(run.pumpUntil([] { return ShownViews::toast(MessageViewController::kDeleted); }));
    EXPECT_FALSE(listsText(*centre, kAnswer));

    JourneySteps::leave(run, centre->headBar());
    centre = openMessageCentre(run);
    ASSERT_NE(centre, nullptr);
    EXPECT_FALSE(listsText(*centre, kAnswer)) << "the deleted answer came back";
    EXPECT_EQ(shownMessage(*centre, kAnswer), nullptr);
    EXPECT_TRUE(listsText(*centre, withOnePhoto(kQuestion))) << "the question went with the answer";
}

TEST_F(CommunityJourneyTest, AnActivityCommentWithAPhotoShowsOnTheActivitysPage)
{
    ComposerSteps::putPhotoInAlbum();
    WindowRun& run = launch();
    ASSERT_TRUE(run.pumpUntil([&] { return AppMilestones::showsLoadedTaskList(*run.delegate()); }));
    JourneySteps::chooseTab(run, RVViewController::Tab::ActivityCentre);
    JourneySteps::closeDisclaimer(run);
    auto detail = openFirstActivity(run);
    ASSERT_NE(detail, nullptr) << "the activity's page did not load";
    const std::string activityId = detail->takePartId().description();

    ASSERT_TRUE(run.clickShowing(TakePartDetailCell::kJoinTitle));
    const auto composer = ComposerSteps::waitForComposer(run);
    ASSERT_NE(composer, nullptr) << "the comment button did not open the composer";
    EXPECT_EQ(composer->commentType(), static_cast<int>(ComposerKind::Comment));
    ASSERT_TRUE(ComposerSteps::attachAlbumPhoto(run, *composer)) << "no photo came from the album";
    ComposerSteps::write(run, *composer, kComment);
    ASSERT_TRUE(ComposerSteps::send(run, *composer)) << "the comment was not sent";
    EXPECT_TRUE(run.pumpUntil([&] { return commentWithText(*detail, kComment) != nullptr; }))
        << "the comment does not show on the activity's page";

    // Opened again, the page shows what the service holds.
    JourneySteps::leave(run, detail->headBar());
    detail = openFirstActivity(run);
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->takePartId().description(), activityId);
    const Comment* stored = commentWithText(*detail, kComment);
    ASSERT_NE(stored, nullptr) << "the service does not hold the comment";
    EXPECT_EQ(stored->comment_pictureAry().size(), 1u) << "the photo did not reach the service";
    // The comments lie under the activity: the user scrolls up to them.
    run.drag(kScrollFrom, kScrollTo);
    // The page shows a comment's text line by line, each line ended.
    const std::string shownComment = std::string(kComment) + "\n";
    EXPECT_TRUE(run.pumpUntil([&] { return ShownViews::label(shownComment) != nullptr; }))
        << "the comment does not show";
}

}
