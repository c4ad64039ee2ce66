#include "TaskHall/TaskViewController.h"

#include "LB_Utilities/HeadToolBar.h"
#include "UI/NavigationController.h"
#include "UI/View.h"

namespace {

constexpr kit::Color kTopBarColor = kit::Color::rgb(255, 170, 25);

}

std::shared_ptr<TaskViewController> TaskViewController::create()
{
    return std::make_shared<TaskViewController>();
}

void TaskViewController::viewDidLoad()
{
    if (const auto navigation = navigationController()) {
        navigation->setNavigationBarHidden(true);
    }
    view()->addSubview(HeadToolBar::create("任务大厅", kTopBarColor));
}
