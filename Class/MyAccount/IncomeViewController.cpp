/*
 * Runs the income and expense screen. viewDidLoad() builds the head bar, stores the log baseline
 * and calls loadContentView(). loadContentView() makes the three tables, one UserLogFeed per table
 * sharing requests_, and a pager over the tables. The pager's tab callbacks reach tabShown() by
 * tag, which loads a list through loadFromFirstPage() when it is empty and idle. Removing the
 * screen from its parent ends every feed's requests.
 */
#include "MyAccount/IncomeViewController.h"

#include "Base/MyUserDefault.h"
#include "Foundation/Dispatch.h"
#include "Presentation/ScreenMetrics.h"
#include "UI/Button.h"
#include "UI/NavigationController.h"
#include "UI/Screen.h"

#include <algorithm>
#include <initializer_list>

namespace {

constexpr int kAllTabTag = 1;
constexpr int kIncomeTabTag = 2;
constexpr int kSpendingTabTag = 3;

std::shared_ptr<const kit::Image> namedImage(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

}

std::shared_ptr<IncomeViewController> IncomeViewController::create()
{
    return std::make_shared<IncomeViewController>();
}

std::shared_ptr<IncomeViewController> IncomeViewController::self()
{
    // Works only once the screen is held by a shared_ptr, as create() arranges.
    return std::static_pointer_cast<IncomeViewController>(shared_from_this());
}

void IncomeViewController::viewDidLoad()
{
    view()->setBackgroundColor(kit::Color::white());
    if (const auto navigation = navigationController())
        navigation->setNavigationBarHidden(true);
    headBar_ = HeadToolBar::create(kTitle, "返回", namedImage("back.png"), namedImage("back_sel.png"), kit::Value(),
                                   kOrange);
    if (const auto& back = headBar_->leftBtn()) {
        back->addTarget(self(), "onClickBackBtn:", &IncomeViewController::onClickBackBtn,
                        kit::ControlEvents::TouchUpInside);
    }
    view()->addSubview(headBar_);
    // A screen opened without setUserLog() keeps 0 and leaves the stored baseline as it was.
    if (userLog_ != 0)
        MyUserDefault::standardUserDefaults().setUserLog(userLog_);
    // Runs after the head bar is built, because the content is placed from the bar's bottom.
    loadContentView();
    if (ScreenMetrics::isModernSystem()) {
        if (const auto navigation = navigationController()) {
            // The delegate is passed weakly, so the recognizer does not keep the screen alive.
            navigation->interactivePopGestureRecognizer()->setDelegate(
                std::weak_ptr<kit::GestureRecognizerDelegate>(self()));
        }
    }
}

void IncomeViewController::loadContentView()
{
    allTableview_ = AllTable::create({});
    incomeTableView_ = IncomeTable::create({});
    outTableView_ = OutTable::create({});
    // feeds_ follows this order, so the All feed comes first.
    for (const std::shared_ptr<UserLogTable>& table :
         std::initializer_list<std::shared_ptr<UserLogTable>>{allTableview_, incomeTableView_, outTableView_})
        makeFeed(table);
    // Issued before the pager exists; loadFromFirstPage() defers the All list's load to the next
    // turn of the main loop.
    loadFromFirstPage(MyCenterUI::LogKind::All);

    const double top = headBar_->frame().maxY();
    const kit::Rect frame{0, top, ScreenMetrics::screenWidth(), ScreenMetrics::screenHeight() - top};
    // The pager is owned by the screen, so its callback holds the screen weakly to avoid a cycle.
    std::weak_ptr<IncomeViewController> weak = self();
    pager_ = MarvikScrollView::create(
        frame, {kAllTab, kIncomeTab, kSpendingTab},
        [weak](const std::shared_ptr<kit::Button>& button) {
            if (const auto screen = weak.lock())
                screen->tabShown(button->tag());
        },
        kOrange, {allTableview_, incomeTableView_, outTableView_});
    view()->addSubview(pager_);
}

void IncomeViewController::makeFeed(const std::shared_ptr<UserLogTable>& table)
{
    // Each feed gets its table's kind, the screen's shared requests_ and the table it fills.
    feeds_.push_back(UserLogFeed::create(table->kind(), requests_, table));
}

std::shared_ptr<UserLogTable> IncomeViewController::listOfTab(int tag) const
{
    switch (tag) {
    case kAllTabTag:
        return allTableview_;
    case kIncomeTabTag:
        return incomeTableView_;
    case kSpendingTabTag:
        return outTableView_;
    default:
        return nullptr;
    }
}

void IncomeViewController::tabShown(int tag)
{
    const auto list = listOfTab(tag);
    // A tab whose list already has entries, or whose request is still in flight, is left alone. An
    // empty list asks again each time its tab is shown.
    if (list && list->allLogs().empty() && !list->isRequesting())
        loadFromFirstPage(list->kind());
}

// The list of all entries, which loads as the screen opens, starts on the
// next turn of the main loop, once the screen has been laid out.
void IncomeViewController::loadFromFirstPage(MyCenterUI::LogKind kind)
{
    const auto found = std::find_if(feeds_.begin(), feeds_.end(),
                                    [kind](const std::shared_ptr<UserLogFeed>& feed) { return feed->kind() == kind; });
    // A kind without a feed loads nothing.
    if (found == feeds_.end())
        return;
    const std::shared_ptr<UserLogFeed> feed = *found;
    // Other kinds start at once, because their tab is being shown.
    if (kind != MyCenterUI::LogKind::All) {
        feed->initObjects();
        return;
    }
    // Held weakly, so a feed that is gone before the next turn of the main loop loads nothing.
    kit::dispatch::main([weak = std::weak_ptr<UserLogFeed>(feed)] {
        if (const auto alive = weak.lock())
            alive->initObjects();
    });
}

void IncomeViewController::willMoveToParentViewController(const std::shared_ptr<kit::ViewController>& parent)
{
    // A non-null parent means the screen is being added, not removed.
    if (parent)
        return;
    for (const auto& feed : feeds_)
        feed->endRequests();
}

void IncomeViewController::onClickBackBtn()
{
    if (const auto navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

bool IncomeViewController::gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(kit::GestureRecognizer&,
                                                                                               kit::GestureRecognizer&)
{
    // Answering true lets the edge swipe back run together with the pager's own scrolling.
    return true;
}
