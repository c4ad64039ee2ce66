#include "Application/CommunityBoardTour.h"

#include "ActivityCentre/ActivityCenterViewController.h"
#include "Application/AppDelegate.h"
#include "Application/RVViewController.h"
#include "Application/TourScreens.h"
#include "Base/MyUserDefault.h"
#include "Community/ShowPostsCell.h"
#include "Community/ShowPostsDetailViewController.h"
#include "Community/ShowPostsHeadView.h"
#include "Community/ShowPostsTableView.h"
#include "Foundation/Clock.h"
#include "Graphics/Image.h"
#include "Presentation/LoadingView.h"
#include "Presentation/MarvikLabel.h"
#include "UI/Animation.h"
#include "UI/ImageView.h"
#include "UI/IndexPath.h"
#include "UI/Keyboard.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/Touch.h"

#include <functional>
#include <string>

namespace {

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
// A flick runs from this far inside the detail's bottom edge to as far inside
// its top edge.
constexpr double kFlickInsetPoints = 40;
constexpr int kFlickMoves = 10;

// What the tour keeps between its steps.
struct Visit {
    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<ShowPostsTableView> board;
    std::shared_ptr<ShowPostsDetailViewController> detail;
    kit::Clock::TimePoint openedAt = 0;
    kit::Clock::TimePoint pulledAt = 0;
    // The finger held on the board, and where it rests.
    std::shared_ptr<kit::Touch> finger;
    kit::Point fingerPoint;
};

bool loadingAnimates()
{
    return LoadingView::showLoadingView().animationView() != nullptr;
}

// The activity centre's tab, which opens its board on the square.
void enterActivityCentre(const Visit& visit)
{
    MyUserDefault::standardUserDefaults().setShowPostsType(ShowPostsBoard::kSquare);
    TourScreens::backToTabs(*visit.delegate);
    Tour::tap(visit.delegate->wel()->tabButton(RVViewController::Tab::ActivityCentre));
}

void chooseShowOffPage(Visit& visit)
{
    Tour::tap(Tour::buttonTitled(ActivityCenterViewController::kShowOffTab));
    visit.board = visit.delegate->wel()->active()->showPostsTableView();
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

// A person's pull: the finger goes down on the board's top, is dragged down
// past the header's threshold, and rests there.
void holdPull(Visit& visit)
{
    kit::Screen::main().layoutIfNeeded();
    const kit::Rect frame = visit.board->convertRectTo(visit.board->bounds(), nullptr);
    const kit::Point start{frame.midX(), frame.minY() + kPullStartBelowTopPoints};
    auto& touches = kit::Screen::main().touches();
    visit.finger = touches.touchBegan(start);
    for (int move = 1; move <= kPullMoves; ++move) {
        visit.fingerPoint = {start.x, start.y + kPullLengthPoints * move / kPullMoves};
        touches.touchMoved(visit.finger, visit.fingerPoint);
    }
}

// The pull's finger lifted once it rests, so the release flings nothing.
void addPull(Tour& tour, const std::shared_ptr<Visit>& visit, const std::string& name,
             std::function<bool()> ready)
{
    tour.add({.name = name, .ready = std::move(ready), .action = [visit] { holdPull(*visit); }, .screenshot = false});
    tour.add({.name = name + "-lift",
              .ready = [visit] {
                  return visit->board->showPostsHeadView()->showTextLab()->text() == ShowPostsHeadView::kReleaseText &&
                         kit::Animation::inFlightCount() == 0;
              },
              .action = [visit] {
                  kit::Screen::main().touches().touchEnded(visit->finger, visit->fingerPoint);
                  visit->finger.reset();
                  visit->pulledAt = kit::Clock::now();
              },
              .screenshot = false});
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
        if (const auto navigation = visit.delegate->rootNavigation())
            navigation->pushViewController(ShowPostsDetailViewController::pushedPost(kPushedPostId), true);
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
    return visit.detail && visit.detail->isViewLoaded() && !visit.detail->pages().isRequesting() && !loadingAnimates();
}

// The replies lie below the post's text and photos, out of view: a person
// flicks the detail up to read them, and it glides to the end of the
// replies loaded.
void flickToReplies(const Visit& visit)
{
    const auto& table = visit.detail->tableView();
    kit::Screen::main().layoutIfNeeded();
    const kit::Rect frame = table->convertRectTo(table->bounds(), nullptr);
    Tour::drag({frame.midX(), frame.maxY() - kFlickInsetPoints}, {frame.midX(), frame.minY() + kFlickInsetPoints},
               kFlickMoves);
}

// The detail has come to rest after the flick, and asks for no more replies.
bool restsOnReplies(const Visit& visit)
{
    return !visit.detail->pages().isRequesting() && visit.detail->footer()->isHidden() &&
           TourScreens::atRest(*visit.delegate);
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

void CommunityBoardTour::addTo(Tour& tour, std::shared_ptr<AppDelegate> delegate)
{
    auto visit = std::make_shared<Visit>();
    visit->delegate = delegate;

    tour.add({.name = "show-posts-open",
              .ready = [visit] { return TourScreens::atRest(*visit->delegate); },
              .action = [visit] { enterActivityCentre(*visit); },
              .screenshot = false});
    tour.add({.name = "show-posts-page",
              .ready = [visit] { return TourScreens::atRest(*visit->delegate); },
              .action = [visit] { chooseShowOffPage(*visit); },
              .screenshot = false});
    tour.add({.name = "show-posts-square",
              .ready = [visit] { return squareLoaded(*visit) && TourScreens::atRest(*visit->delegate); }});
    addPull(tour, visit, "pull-to-own-list", [visit] { return TourScreens::atRest(*visit->delegate); });
    tour.add({.name = "show-posts-own", .ready = [visit] { return switchedTo(*visit, true); }});
    addPull(tour, visit, "pull-to-square", [visit] { return TourScreens::atRest(*visit->delegate); });
    tour.add({.name = "show-post-open",
              .ready = [visit] { return switchedTo(*visit, false); },
              .action = [visit] { openFirstPost(*visit); },
              .screenshot = false});
    tour.add({.name = "show-post-replies",
              .ready = [visit] { return detailLoaded(*visit); },
              .action = [visit] { flickToReplies(*visit); },
              .screenshot = false});
    tour.add({.name = "show-post-detail", .ready = [visit] { return restsOnReplies(*visit); }});
    tour.add({.name = "show-post-reply-box", .action = [visit] { typeReply(*visit); }});
    tour.add({.name = "leave-show-posts", .action = [visit] { leave(*visit); }, .screenshot = false});
}
