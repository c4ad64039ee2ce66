#include "PrizeExchange/RewardViewController.h"

#include "Foundation/NotificationCenter.h"
#include "LB_Utilities/HeadToolBar.h"
#include "UI/NavigationController.h"
#include "UI/View.h"

namespace {

constexpr kit::Color kTopBarColor = kit::Color::rgb(255, 170, 25);

}

std::shared_ptr<RewardViewController> RewardViewController::create()
{
    auto screen = std::make_shared<RewardViewController>();
    std::weak_ptr<RewardViewController> weak = screen;
    kit::NotificationCenter::defaultCenter().addObserver(screen, kPushRewardNotification,
                                                         [weak](const kit::Notification& notification) {
                                                             if (const auto strong = weak.lock()) {
                                                                 strong->getPushRewardGoods(notification.userInfo);
                                                             }
                                                         });
    return screen;
}

RewardViewController::~RewardViewController()
{
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void RewardViewController::viewDidLoad()
{
    if (const auto navigation = navigationController()) {
        navigation->setNavigationBarHidden(true);
    }
    view()->addSubview(HeadToolBar::create("奖品兑换", kTopBarColor));
}

void RewardViewController::getPushRewardGoods(const kit::Value& payload)
{
    pushedPrizeIds_.push_back(payload["jp"].intValue());
}
