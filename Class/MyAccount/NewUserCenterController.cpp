#include "MyAccount/NewUserCenterController.h"

#include "Foundation/NotificationCenter.h"
#include "LB_Utilities/HeadToolBar.h"
#include "UI/NavigationController.h"
#include "UI/View.h"

namespace {

constexpr kit::Color kTopBarColor = kit::Color::rgb(255, 170, 25);

}

std::shared_ptr<NewUserCenterController> NewUserCenterController::create()
{
    auto screen = std::make_shared<NewUserCenterController>();
    std::weak_ptr<NewUserCenterController> weak = screen;
    kit::NotificationCenter::defaultCenter().addObserver(screen, kPushRewardListNotification,
                                                         [weak](const kit::Notification&) {
                                                             if (const auto strong = weak.lock()) {
                                                                 ++strong->rewardListPushCount_;
                                                             }
                                                         });
    return screen;
}

NewUserCenterController::~NewUserCenterController()
{
    kit::NotificationCenter::defaultCenter().removeObserver(this);
}

void NewUserCenterController::viewDidLoad()
{
    if (const auto navigation = navigationController()) {
        navigation->setNavigationBarHidden(true);
    }
    view()->addSubview(HeadToolBar::create("我的Marvik", kTopBarColor));
}
