#include "Application/AppTour.h"

#include "Application/AppDelegate.h"
#include "Application/MyUserDefault.h"
#include "Application/RVViewController.h"
#include "LB_Utilities/IsEmply.h"
#include "UI/Button.h"

#include <array>
#include <utility>

namespace {

struct TabVisit {
    const char* screenshot;
    int tabIndex;
};

constexpr std::array<TabVisit, 3> kOtherTabs{{
    {"activity-centre", 1},
    {"prize-exchange", 2},
    {"my-account", 3},
}};

}

Tour AppTour::make(std::shared_ptr<AppDelegate> delegate)
{
    Tour tour;
    tour.add({.name = "task-hall",
              .ready = [delegate] {
                  return delegate->wel() && delegate->wel()->isViewLoaded()
                      && !IsEmply::isEmply(MyUserDefault::standardUserDefaults().getSid());
              },
              .waitSeconds = kLoginWaitSeconds});
    for (const auto& visit : kOtherTabs) {
        tour.add({.name = visit.screenshot, .action = [delegate, index = visit.tabIndex] {
                      Tour::tap(delegate->wel()->tabButton(index));
                  }});
    }
    return tour;
}
