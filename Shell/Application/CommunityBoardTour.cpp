#include "Application/CommunityBoardTour.h"

#include "Application/AppDelegate.h"
#include "Base/MyUserDefault.h"
#include "Community/ShowPostsCell.h"
#include "Community/ShowPostsDetailViewController.h"
#include "Community/ShowPostsTableView.h"
#include "Foundation/Clock.h"
#include "Graphics/Image.h"
#include "LB_Utilities/HeadToolBar.h"
#include "LB_Utilities/LoadingView.h"
#include "UI/ImageView.h"
#include "UI/IndexPath.h"
#include "UI/Keyboard.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/ViewController.h"

namespace {

constexpr const char* kBoardTitle = "活动中心";
constexpr kit::Color kTopBarColor = kit::Color::rgb(255, 170, 25);
constexpr const char* kReply = "好看！我也换了一个，期待收货";
// The post a push names when the square has none to tap.
constexpr int kPushedPostId = 1;
// A pull is dragged from below the header's top down past its threshold.
constexpr double kPullStartBelowTopPoints = 60;
constexpr double kPullLengthPoints = 200;
constexpr int kPullMoves = 20;
// After a pull the board asks for the new list a second later, once the
// header has gone back; a list the service does not answer is shown empty
// after this long.
constexpr double kSwitchSettleSeconds = ShowPostsTableView::kSwitchRequestDelaySeconds + 2;
// The avatars of the square are waited for this long at most; one that does
// not load keeps its placeholder.
constexpr double kAvatarWaitSeconds = 5;

// What the tour keeps between its steps.
struct Visit {
    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<ShowPostsTableView> board;
    std::shared_ptr<ShowPostsDetailViewController> detail;
    kit::Clock::TimePoint openedAt = 0;
    kit::Clock::TimePoint pulledAt = 0;
};

bool loadingAnimates()
{
    return LoadingView::showLoadingView().animationView() != nullptr;
}

// The board on the square.
void openSquare(Visit& visit)
{
    MyUserDefault::standardUserDefaults().setShowPostsType(ShowPostsBoard::kSquare);
    visit.board = CommunityBoardTour::openBoard(*visit.delegate);
    visit.openedAt = kit::Clock::now();
}

bool showsLoadedAvatars(const Visit& visit)
{
    const auto placeholder = kit::Image::named(ShowPostsCell::kAvatarPlaceholder, kit::Screen::main().scale());
    for (const auto& cell : visit.board->visibleCells()) {
        const auto post = std::dynamic_pointer_cast<ShowPostsCell>(cell);
        if (!post)
            continue;
        const auto& avatar = post->userLogoImgView();
        const bool fading = avatar->fadingImage() && avatar->fadeProgress(kit::Clock::now()) < 1;
        if (avatar->image() == placeholder || fading)
            return false;
    }
    return true;
}

// The square's first page has come (or the service had none to give), with
// the avatars of the posts it shows.
bool squareLoaded(const Visit& visit)
{
    if (visit.board->board().isRequesting() || loadingAnimates())
        return false;
    return showsLoadedAvatars(visit) || kit::Clock::now() - visit.openedAt > kAvatarWaitSeconds;
}

// A person's pull: the finger goes down on the board's top and is dragged
// down past the header's threshold.
void pull(Visit& visit)
{
    const kit::Rect frame = visit.board->convertRectTo(visit.board->bounds(), nullptr);
    const kit::Point start{frame.midX(), frame.minY() + kPullStartBelowTopPoints};
    Tour::drag(start, {start.x, start.y + kPullLengthPoints}, kPullMoves);
    visit.pulledAt = kit::Clock::now();
}

// The list a pull chose has come, or the service had none to give.
bool switchedTo(const Visit& visit, bool ownList)
{
    const auto& board = visit.board->board();
    if (board.isShowingOwnList() != ownList || board.isRequesting() || loadingAnimates())
        return false;
    const bool loaded = ownList ? board.myShowPosts() != nullptr : board.showPosts() != nullptr;
    return loaded || kit::Clock::now() - visit.pulledAt > kSwitchSettleSeconds;
}

// The first post of the square with replies (else its first post), tapped;
// when the square is empty, the post a push names.
void openFirstPost(Visit& visit)
{
    const auto& board = visit.board->board();
    int chosen = board.postAt(1) ? 1 : 0;
    for (int row = 1; row < board.rowCount(); ++row) {
        if (board.postAt(row)->user_replyNum() > 0) {
            chosen = row;
            break;
        }
    }
    if (chosen == 0) {
        ShowPostsDetailViewController::showPushedPost(kPushedPostId);
        return;
    }
    const auto indexPath = kit::IndexPath::indexPathForRowInSection(chosen, 0);
    visit.board->scrollToRowAtIndexPath(indexPath, kit::TableViewScrollPosition::Middle, kit::Animated::No);
    Tour::tap(visit.board->cellForRowAtIndexPath(indexPath));
}

bool detailLoaded(Visit& visit)
{
    const auto navigation = visit.delegate->rootNavigation();
    visit.detail = std::dynamic_pointer_cast<ShowPostsDetailViewController>(
        navigation ? navigation->topViewController() : nullptr);
    return visit.detail && visit.detail->isViewLoaded() && !loadingAnimates();
}

void typeReply(const Visit& visit)
{
    const auto& box = visit.detail->replyBox();
    if (!box)
        return;
    Tour::tap(box->textView());
    kit::Keyboard::shared().insertText(kReply);
}

void leave(const Visit& visit)
{
    if (visit.detail)
        visit.detail->hideKeyBoard();
    if (const auto navigation = visit.delegate->rootNavigation())
        navigation->popToRootViewControllerAnimated(false);
}

}

std::shared_ptr<ShowPostsTableView> CommunityBoardTour::openBoard(const AppDelegate& delegate)
{
    const auto screen = kit::ViewController::create();
    const auto topBar = HeadToolBar::create(kBoardTitle, kTopBarColor);
    screen->view()->addSubview(topBar);
    const kit::Rect bounds = kit::Screen::main().bounds();
    const double top = topBar->frame().maxY();
    auto board = ShowPostsTableView::create({0, top, bounds.width(), bounds.height() - top});
    screen->view()->addSubview(board);
    if (const auto navigation = delegate.rootNavigation())
        navigation->pushViewController(screen, true);
    return board;
}

void CommunityBoardTour::addTo(Tour& tour, std::shared_ptr<AppDelegate> delegate)
{
    auto visit = std::make_shared<Visit>();
    visit->delegate = delegate;

    tour.add({.name = "show-posts-open", .action = [visit] { openSquare(*visit); }, .screenshot = false});
    tour.add({.name = "show-posts-square",
              .ready = [visit] { return squareLoaded(*visit); }});
    tour.add({.name = "pull-to-own-list", .action = [visit] { pull(*visit); }, .screenshot = false});
    tour.add({.name = "show-posts-own", .ready = [visit] { return switchedTo(*visit, true); }});
    tour.add({.name = "pull-to-square", .action = [visit] { pull(*visit); }, .screenshot = false});
    tour.add({.name = "show-post-open",
              .ready = [visit] { return switchedTo(*visit, false); },
              .action = [visit] { openFirstPost(*visit); },
              .screenshot = false});
    tour.add({.name = "show-post-detail", .ready = [visit] { return detailLoaded(*visit); }});
    tour.add({.name = "show-post-reply-box", .action = [visit] { typeReply(*visit); }});
    tour.add({.name = "leave-show-posts", .action = [visit] { leave(*visit); }, .screenshot = false});
}
