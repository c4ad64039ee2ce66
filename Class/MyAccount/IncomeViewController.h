#pragma once

#include "MyAccount/AllTable.h"
#include "MyAccount/IncomeTable.h"
#include "MyAccount/OutTable.h"
#include "MyAccount/UserLogFeed.h"
#include "Presentation/HeadToolBar.h"
#include "Presentation/MarvikScrollView.h"
#include "Presentation/ScreenRequests.h"
#include "UI/GestureRecognizer.h"
#include "UI/ViewController.h"

#include <memory>
#include <vector>

// The income and expense log "收支明细", pushed by the account tab's row of
// that name: the user's bean log in three tabs, "全部" (all), "收入"
// (income) and "支出" (spending), each a paged list of its own (AllTable,
// IncomeTable, OutTable). The list of all entries loads when the screen
// opens; the other two load the first time their tab is shown, and a list
// that is still empty asks again each time its tab is shown.
//
// Opening the screen stores the log count it was given (setUserLog, when
// not 0) as the baseline of the account tab's badge for new entries, so the
// badge is gone when the user returns. The edge swipe back works over the
// pager (the screen answers the swipe's delegate from system 7 on).
//
// The screen owns each list's pages (UserLogFeed, whose list its table
// draws), decides when each loads, and owns the requests they share. Each visit builds a new screen; it lives from
// its push until it is popped, and its lists' requests end with the pop. Main
// thread only.
class IncomeViewController : public kit::ViewController, public kit::GestureRecognizerDelegate {
public:
    static constexpr const char* kTitle = "收支明细";
    static constexpr const char* kAllTab = "全部";
    static constexpr const char* kIncomeTab = "收入";
    static constexpr const char* kSpendingTab = "支出";
    static constexpr kit::Color kOrange = kit::Color::rgb(255, 170, 25);

    static std::shared_ptr<IncomeViewController> create();

    int userLog() const { return userLog_; }
    void setUserLog(int userLog) { userLog_ = userLog; }

    void viewDidLoad() override;
    // Popped: the lists' requests end with the screen.
    void willMoveToParentViewController(const std::shared_ptr<kit::ViewController>& parent) override;
    void loadContentView();
    void onClickBackBtn();

    bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(kit::GestureRecognizer& recognizer,
                                                                         kit::GestureRecognizer& other) override;

    const std::shared_ptr<HeadToolBar>& headBar() const { return headBar_; }
    const std::shared_ptr<MarvikScrollView>& pager() const { return pager_; }
    const std::shared_ptr<AllTable>& allTableview() const { return allTableview_; }
    const std::shared_ptr<IncomeTable>& incomeTableView() const { return incomeTableView_; }
    const std::shared_ptr<OutTable>& outTableView() const { return outTableView_; }

private:
    std::shared_ptr<IncomeViewController> self();
    // The list of the tab button tagged `tag` (1, 2, 3); nothing for another tag.
    std::shared_ptr<UserLogTable> listOfTab(int tag) const;
    void tabShown(int tag);

    void makeFeed(const std::shared_ptr<UserLogTable>& table);
    void loadFromFirstPage(MyCenterUI::LogKind kind);

    int userLog_ = 0;
    std::shared_ptr<ScreenRequests> requests_ = std::make_shared<ScreenRequests>();
    std::vector<std::shared_ptr<UserLogFeed>> feeds_;
    std::shared_ptr<HeadToolBar> headBar_;
    std::shared_ptr<MarvikScrollView> pager_;
    std::shared_ptr<AllTable> allTableview_;
    std::shared_ptr<IncomeTable> incomeTableView_;
    std::shared_ptr<OutTable> outTableView_;
};
