/*
 * Adds steps that push the income and expense log, photograph its three lists, close it, and then
 * push settings and open its about page. A Visit shared by every lambda carries the delegate and
 * the two controllers created in the open steps, so later steps can reach them. Each list after
 * the first is a pair of steps. The first taps a tab by its visible text. The second is
 * photographed once the list has content or a placeholder, no request or loading animation is
 * running, and the pager rests on that list.
 */
#include "Application/IncomeTour.h"

#include "Application/AppDelegate.h"
#include "MyAccount/IncomeViewController.h"
#include "MyAccount/SettingViewController.h"
#include "Presentation/LoadingView.h"
#include "UI/Button.h"
#include "UI/IndexPath.h"
#include "UI/Label.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"

#include <string>

namespace {

// Row in section 0 of the settings table whose tap opens the about page.
constexpr int kAboutRowIndex = 1;

// What the tour keeps between its steps.
struct Visit {
    std::shared_ptr<AppDelegate> delegate;
    std::shared_ptr<IncomeViewController> log;
    std::shared_ptr<SettingViewController> settings;
};

// Returns the first view found whose button title or label text equals text exactly; used to tap
// the log's tabs by their captions.
std::shared_ptr<kit::View> shownWithText(const std::string& text)
{
    return Tour::findView([&text](const kit::View& view) {
        if (const auto* button = dynamic_cast<const kit::Button*>(&view))
            return button->currentTitle() == text;
        const auto* label = dynamic_cast<const kit::Label*>(&view);
        return label && label->text() == text;
    });
}

// The list has its first page (or its placeholder) and nothing loads.
bool loaded(const std::shared_ptr<UserLogTable>& list)
{
    // A null list is never loaded, and an empty list counts as loaded only when it shows a
    // placeholder.
    return list && (!list->allLogs().empty() || list->placeholder()) && !list->isRequesting() &&
           !LoadingView::showLoadingView().animationView();
}

// The pager rests on the page of `list`.
bool resting(const Visit& visit, const std::shared_ptr<UserLogTable>& list)
{
    const auto& pager = visit.log->pager()->scrollView();
    // Exact comparison: a page whose left edge is at x 320 counts as resting only once the offset
    // reaches 320, never mid-scroll.
    return pager->contentOffset().x == list->frame().minX();
}

// list is a plain function pointer, so only capture-free lambdas, like the two below, can be
// passed.
void addListStop(Tour& tour, const std::shared_ptr<Visit>& visit, const char* tab, const std::string& name,
                 std::shared_ptr<UserLogTable> (*list)(const Visit&))
{
    tour.add({.name = name + "-tab", .action = [tab] { Tour::tap(shownWithText(tab)); }, .screenshot = false});
    tour.add({.name = name, .ready = [visit, list] {
                  const auto shown = list(*visit);
                  return loaded(shown) && resting(*visit, shown);
              }});
}

}

void IncomeTour::addTo(Tour& tour, std::shared_ptr<AppDelegate> delegate)
{
    auto visit = std::make_shared<Visit>();
    visit->delegate = delegate;

    tour.add({.name = "income-open",
              .action = [visit] {
                  visit->log = IncomeViewController::create();
                  if (const auto navigation = visit->delegate->rootNavigation())
                      navigation->pushViewController(visit->log, true);
              },
              .screenshot = false});
    // The all list is the page shown on opening, so it needs neither a tab tap nor the pager
    // check.
    tour.add({.name = "income-all", .ready = [visit] { return loaded(visit->log->allTableview()); }});
    addListStop(tour, visit, IncomeViewController::kIncomeTab, "income-income",
                [](const Visit& shown) -> std::shared_ptr<UserLogTable> { return shown.log->incomeTableView(); });
    addListStop(tour, visit, IncomeViewController::kSpendingTab, "income-spending",
                [](const Visit& shown) -> std::shared_ptr<UserLogTable> { return shown.log->outTableView(); });
    tour.add({.name = "income-close", .action = [visit] { Tour::tap(visit->log->headBar()->leftBtn()); }, .screenshot = false});

    tour.add({.name = "settings-open",
              .ready = [visit] { return visit->delegate->rootNavigation()->topViewController() != visit->log; },
              .action = [visit] {
                  visit->settings = SettingViewController::create();
                  if (const auto navigation = visit->delegate->rootNavigation())
                      navigation->pushViewController(visit->settings, true);
              },
              .screenshot = false});
    tour.add({.name = "settings", .ready = [visit] {
                  return visit->delegate->rootNavigation()->topViewController() == visit->settings &&
                         visit->settings->settingTab() && visit->settings->settingTab()->numberOfRowsInSection(0) > 0;
              }});
    tour.add({.name = "about-open",
              .action = [visit] {
                  // Layout first, so the about row's cell exists when it is asked for.
                  kit::Screen::main().layoutIfNeeded();
                  Tour::tap(visit->settings->settingTab()->cellForRowAtIndexPath(
                      kit::IndexPath::indexPathForRowInSection(kAboutRowIndex, 0)));
              },
              .screenshot = false});
    tour.add({.name = "about", .ready = [visit] {
                  // Waits until the settings' au() controller exists and is the one on top.
                  return visit->settings->au() &&
                         visit->delegate->rootNavigation()->topViewController() == visit->settings->au();
              }});
}
