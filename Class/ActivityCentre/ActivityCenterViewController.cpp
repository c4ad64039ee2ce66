#include "ActivityCentre/ActivityCenterViewController.h"

#include "Foundation/NotificationCenter.h"
#include "LB_Utilities/HeadToolBar.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"
#include "UI/View.h"

namespace {

constexpr kit::Color kTopBarColor = kit::Color::rgb(255, 170, 25);
// The root tab bar's own bar covers the bottom of the screen.
constexpr double kRootTabBarHeight = 51;

kit::Value noId(const kit::Value&)
{
    return {};
}

kit::Value activityId(const kit::Value& payload)
{
    return payload["hd"];
}

kit::Value postId(const kit::Value& payload)
{
    return payload["sd"].intValue();
}

}

std::shared_ptr<ActivityCenterViewController> ActivityCenterViewController::create()
{
    auto screen = std::make_shared<ActivityCenterViewController>();
    screen->observe(kPushLotteryNotification, noId);
    screen->observe(kPushHuoDongNotification, activityId);
    screen->observe(kPushShowNotification, postId);
    return screen;
}

ActivityCenterViewController::~ActivityCenterViewController()
{
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void ActivityCenterViewController::observe(const char* name, kit::Value (*idOf)(const kit::Value& payload))
{
    const auto self = std::static_pointer_cast<ActivityCenterViewController>(shared_from_this());
    std::weak_ptr<ActivityCenterViewController> weak = self;
    kit::NotificationCenter::defaultCenter().addObserver(
        self, name, [weak, idOf](const kit::Notification& notification) {
            if (const auto strong = weak.lock()) {
                strong->pushRequests_.push_back({notification.name, idOf(notification.userInfo)});
            }
        });
}

void ActivityCenterViewController::viewDidLoad()
{
    if (const auto navigation = navigationController()) {
        navigation->setNavigationBarHidden(true);
    }
    const auto topBar = HeadToolBar::create("活动中心", kTopBarColor);
    view()->addSubview(topBar);

    const kit::Rect screen = kit::Screen::main().bounds();
    const double top = topBar->frame().maxY();
    const kit::Rect listFrame{0, top, screen.width(), screen.height() - top - kRootTabBarHeight};
    takePartTableView_ = TakePartTableView::create(listFrame);
    showPostsTableView_ = ShowPostsTableView::create(listFrame);
    shareTableView_ = ShareTableView::create(listFrame);
}
