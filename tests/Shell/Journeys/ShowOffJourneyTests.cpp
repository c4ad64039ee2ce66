// A show-off post lived through in the window against the real web service:
// the user exchanges beans for a prize sent by post, which the operator
// delivers, and so earns a show chance; writes a post with a photo of the
// prize from the activity centre's show-off page; the operator approves it;
// the post shows on the square with its reward and the author's balance rose
// by it; the user opens it and replies, and the reply shows under it and is
// held by the service.

#include "ActivityCentre/ActivityCenterViewController.h"
#include "Application/AppDelegate.h"
#include "Application/AppMilestones.h"
#include "Application/RVViewController.h"
#include "Community/CommentViewController.h"
#include "Community/ShowPostsCell.h"
#include "Community/ShowPostsDetailViewController.h"
#include "Community/ShowPostsTableView.h"
#include "Community/UserShowPosts.h"
#include "Journeys/ComposerSteps.h"
#include "Journeys/JourneySteps.h"
#include "Journeys/JourneyTest.h"
#include "Journeys/ServiceDatabase.h"
#include "LB_Utilities/IsEmply.h"
#include "Presentation/CButton.h"
#include "Presentation/MarvikLabel.h"
#include "PrizeExchange/DidRewardView.h"
#include "PrizeExchange/GoodsDetailsController.h"
#include "PrizeExchange/PostGoodsController.h"
#include "PrizeExchange/RewardGoodsView.h"
#include "PrizeExchange/RewardViewController.h"
#include "UI/IndexPath.h"
#include "support/Application/ShownViews.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

namespace {

// A prize sent by post in the demo data.
constexpr const char* kPostedPrize = "帆布包";
constexpr const char* kReceiver = "李小明";
constexpr const char* kStreet = "中山路 100 号";
constexpr const char* kMobile = "13800138000";
constexpr const char* kDeliveryNote = "顺丰快递:SF1234567890";
constexpr const char* kPost = "收到定制帆布包啦，做工很好，谢谢";
constexpr const char* kReply = "好看！我也要去换一个";
constexpr const char* kBackTitle = "返回";
// The order confirmation's button that pays.
constexpr const char* kConfirmOrderTitle = "确定";
// A pull is dragged from below the board's top down past its threshold.
constexpr double kPullStartBelowTopPoints = 60;
constexpr double kPullLengthPoints = 200;

// Back along the pushed screens to the tab bar.
void backToTabs(WindowRun& run)
{
    const auto tabs = run.delegate()->wel();
    while (run.topScreen() != tabs) {
        const auto screen = run.topScreen();
        ASSERT_TRUE(run.clickShowing(kBackTitle)) << "no way back";
        ASSERT_TRUE(run.pumpUntil([&] { return run.topScreen() != screen && !screen->view()->window(); }));
    }
}

// The posted prize's button among the prize list's rows; nullptr while the
// list is not built or does not show it.
std::shared_ptr<kit::Button> postedPrizeButton(const RewardViewController& prizes)
{
    if (!prizes.goodsContent())
        return nullptr;
    for (const auto& cell : prizes.goodsContent()->visibleCells()) {
        const auto row = std::dynamic_pointer_cast<RewardGoodsView>(cell);
        if (!row)
            continue;
        if (row->leftNameLab()->text().find(kPostedPrize) != std::string::npos)
            return row->leftBtn();
        if (row->rightNameLab()->text().find(kPostedPrize) != std::string::npos)
            return row->rightBtn();
    }
    return nullptr;
}

// The prize tab, the prize's detail, the address form filled in, the order
// confirmed; true once the service paid the order.
bool orderPostedPrize(WindowRun& run)
{
    const auto prizes = run.delegate()->wel()->reward();
    JourneySteps::chooseTab(run, RVViewController::Tab::Prize);
    JourneySteps::closeDisclaimer(run);
    std::shared_ptr<kit::Button> prize;
    if (!run.pumpUntil([&] { return (prize = postedPrizeButton(*prizes)) != nullptr; }))
        return false;
    run.click(prize);
    const auto detail = JourneySteps::waitForScreen<GoodsDetailsController>(run, [](const GoodsDetailsController& shown) {
        return shown.exchangeButton() && shown.goodsModel() && !JourneySteps::loadingShows();
    });
    if (!detail)
        return false;
    run.click(detail->exchangeButton());
    const auto form = JourneySteps::waitForScreen<PostGoodsController>(run, [](const PostGoodsController&) { return true; });
    if (!form)
        return false;
    run.click(form->topField());
    run.type(kReceiver);
    run.click(form->areaButton());
    if (!run.clickShowing(PostGoodsController::kConfirmTitle))
        return false;
    run.click(form->thirdField());
    run.type(kStreet);
    run.click(form->fourField());
    run.type(kMobile);
    run.click(form->exchangeButton());
    if (!run.clickAlertButton(kConfirmOrderTitle))
        return false;
    return run.pumpUntil([&] { return run.topScreen() != form && !JourneySteps::loadingShows(); });
}

// The show-off page of the activity centre, its list in.
std::shared_ptr<ShowPostsTableView> openShowOffPage(WindowRun& run)
{
    JourneySteps::chooseTab(run, RVViewController::Tab::ActivityCentre);
    JourneySteps::closeDisclaimer(run);
    if (!run.clickShowing(ActivityCenterViewController::kShowOffTab))
        return nullptr;
    JourneySteps::closeDisclaimer(run);
    const auto board = run.delegate()->wel()->active()->showPostsTableView();
    const bool loaded = run.pumpUntil([&] {
        return board && !board->board().isRequesting() && board->board().shownList() && !JourneySteps::loadingShows();
    });
    return loaded ? board : nullptr;
}

// A person's pull: the finger goes down near the board's top and is dragged
// down past the header's threshold; true once the other list is in.
bool pull(WindowRun& run, const ShowPostsTableView& board)
{
    const bool wasOwn = board.board().isShowingOwnList();
    const kit::Rect frame = board.convertRectTo(board.bounds(), nullptr);
    const kit::Point start{frame.midX(), frame.minY() + kPullStartBelowTopPoints};
    run.drag(start, {start.x, start.y + kPullLengthPoints});
    return run.pumpUntil([&] {
        const auto& shown = board.board();
        const bool switched = shown.isShowingOwnList() != wasOwn && shown.shownList();
        return switched && !shown.isRequesting() && !JourneySteps::loadingShows();
    });
}

// The board's row of the post with this text, or -1.
int rowOfPost(const ShowPostsTableView& board, const std::string& text)
{
    for (int row = 0; row < board.board().rowCount(); ++row) {
        const auto post = board.board().postAt(row);
        if (post && post->user_content() == text)
            return row;
    }
    return -1;
}

std::shared_ptr<ShowPostsCell> revealPost(WindowRun& run, ShowPostsTableView& board, int row)
{
    const auto indexPath = kit::IndexPath::indexPathForRowInSection(row, 0);
    board.scrollToRowAtIndexPath(indexPath, kit::TableViewScrollPosition::Middle, kit::Animated::No);
    run.settle();
    return std::dynamic_pointer_cast<ShowPostsCell>(board.cellForRowAtIndexPath(indexPath));
}

std::optional<std::int64_t> paidBeans(const std::vector<std::string>& printed)
{
    for (const auto& line : printed) {
        long long post = 0;
        long long beans = 0;
        if (std::sscanf(line.c_str(), "post %lld approved, %lld beans paid", &post, &beans) == 2)
            return beans;
    }
    return std::nullopt;
}

using ShowOffJourneyTest = JourneyTest;

TEST_F(ShowOffJourneyTest, AnApprovedPostShowsOnTheSquareWithItsRewardAndTakesAReply)
{
    const ServiceDatabase records(service.database());
    ComposerSteps::putPhotoInAlbum();
    WindowRun& run = launch();
    ASSERT_TRUE(run.pumpUntil([&] { return AppMilestones::showsLoadedTaskList(*run.delegate()); }));
    const std::string user = userId();
    const std::int64_t userNumber = std::stoll(user);

    // A show chance: a prize sent by post, delivered.
    ASSERT_TRUE(orderPostedPrize(run)) << "the prize was not ordered";
    const auto orders = records.orders(userNumber);
    ASSERT_FALSE(orders.empty()) << "the service holds no order";
    ASSERT_TRUE(service.admin({"deliver-order", std::to_string(orders.back().id), kDeliveryNote}));
    backToTabs(run);

    auto board = openShowOffPage(run);
    ASSERT_NE(board, nullptr) << "the show-off page did not load";
    ASSERT_TRUE(board->board().canWrite()) << "the delivered prize gave no show chance";
    EXPECT_EQ(board->showPostsHeadView()->joinShowPostsBtn()->currentTitle(), "您有1次晒单机会");
    const int rewardWithOwner = board->board().showGoldOne();

    run.click(board->showPostsHeadView()->joinShowPostsBtn());
    const auto composer = ComposerSteps::waitForComposer(run);
    ASSERT_NE(composer, nullptr) << "the join button did not open the composer";
    EXPECT_EQ(composer->commentType(), static_cast<int>(ComposerKind::ShowOffPost));
    ASSERT_TRUE(ComposerSteps::attachAlbumPhoto(run, *composer)) << "no photo came from the album";
    ComposerSteps::write(run, *composer, kPost);
    ASSERT_TRUE(ComposerSteps::send(run, *composer)) << "the post was not sent";
    EXPECT_TRUE(run.pumpUntil([&] { return ShownViews::label(ShowPostsCell::kUnderReviewText) != nullptr; }))
        << "the own list does not show the post under review";

    // The operator approves it, as a photo of the user with the prize.
    const auto post = records.newestShowPost(userNumber);
    ASSERT_TRUE(post) << "the service holds no post";
    EXPECT_EQ(records.postPictureCount(*post), 1)
        << "the photo did not reach the service";
    const auto before = service.beansOf(user);
    ASSERT_TRUE(before);
    const auto approved = service.admin({"approve-post", std::to_string(*post), "together"});
    ASSERT_TRUE(approved);
    const auto paid = paidBeans(*approved);
    ASSERT_TRUE(paid);
    EXPECT_EQ(*paid, rewardWithOwner);
    EXPECT_EQ(service.beansOf(user), *before + *paid) << "the author's balance did not rise by the reward";

    ASSERT_TRUE(board->board().isShowingOwnList());
    ASSERT_TRUE(pull(run, *board)) << "the pull did not bring the square";
    int row = -1;
    // The own list's rows show until the square's first page comes.
    ASSERT_TRUE(
        run.pumpUntil([&] { return board->board().showsListAskedFor() && (row = rowOfPost(*board, kPost)) >= 0; }))
        << "the post is not on the square";
    const auto cell = revealPost(run, *board, row);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->jindouNumLab()->text(), "+" + std::to_string(*paid));

    // The user opens it and replies.
    run.click(cell);
    const auto detail = JourneySteps::waitForScreen<ShowPostsDetailViewController>(
        run, [](const ShowPostsDetailViewController& shown) {
            return shown.isViewLoaded() && shown.replyBox() && !JourneySteps::loadingShows();
        });
    ASSERT_NE(detail, nullptr) << "the post's detail did not open";
    run.click(detail->replyBox()->textView());
    run.type(kReply);
    run.click(detail->replyBox()->sendBtn());
    // The reply shows in a comment cell, which ends each line of a text with
    // a line break; the text still in the reply box is not the reply shown.
    const std::string shownReply = IsEmply::dealStringWithNewLine(kReply);
    EXPECT_TRUE(run.pumpUntil([&] { return ShownViews::label(shownReply) != nullptr; })) << "the reply does not show";
    EXPECT_TRUE(run.pumpUntil([&] {
        return records.replyCount(*post, userNumber, kReply) == 1;
    })) << "the service does not hold the reply";
}

}
