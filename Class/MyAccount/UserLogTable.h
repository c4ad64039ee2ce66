#pragma once

#include "Foundation/Error.h"
#include "LB_Utilities/ScreenRequests.h"
#include "LB_Utilities/TablePullToLoadingView.h"
#include "LB_Utilities/ViewTip.h"
#include "MyAccount/IncomeCell.h"
#include "MyAccount/UserLogList.h"
#include "UI/AlertView.h"
#include "UI/TableView.h"
#include "UI/TableViewDataSource.h"
#include "UI/TableViewDelegate.h"
#include "Wire/MyCenterUI.h"

#include <memory>
#include <optional>
#include <string>

// One paged list of the income and expense log, of one kind of entry (all,
// income or spending): it asks MyCenterUI/GetUserLog for its pages, keeps
// them in a UserLogList and shows each entry in an IncomeCell. AllTable,
// IncomeTable and OutTable are its three kinds.
//
// The first request of a load shows the shared loading animation, a further
// page the footer's; both show until a reply comes or the last time-out has
// given up. A transport error is followed by the request's time-out, so it
// ends nothing by itself. An empty log shows the placeholder once. Resting at
// the end of the list after a flick asks for the next page while pages
// remain. Time-outs follow the shared rule of PagedList: two resends, then
// the shared network alert (unless another screen's shows), whose button asks
// again; a time-out of a request for a page that has come meanwhile (a second
// flick's) is dropped. The alert refers to the
// list weakly; when the list goes while its alert is up, the alert goes
// with it and is given up, so that its button reaches nothing and later
// failures may show an alert again.
//
// The income and expense screen owns its three lists and ends their requests
// when it leaves (endRequests): a later reply changes nothing, shows no
// alert, and the loading animation the list started stops. Main thread only.
class UserLogTable : public kit::TableView,
                     public kit::TableViewDataSource,
                     public kit::TableViewDelegate,
                     public kit::AlertViewDelegate {
public:
    static constexpr const char* kPlaceholderImage = "a3.png";
    static constexpr const char* kPlaceholderText = "人民币都贬值了\n你还在等什么";

    UserLogTable(Token token, const kit::Rect& frame, MyCenterUI::LogKind kind, std::string reuseIdentifier);
    ~UserLogTable() override;

    MyCenterUI::LogKind kind() const { return kind_; }
    const UserLogList& list() const { return list_; }
    // The entries shown, in order.
    const std::vector<kit::Value>& allLogs() const { return list_.entries(); }
    // Whether a request of this list is under way.
    bool isRequesting() const { return list_.isRequesting(); }

    // Starts a load from the first page.
    virtual void initObjects();
    // Sends GetUserLog for the page the list asks for next.
    void requestToGetUserLog();
    // The screen left: replies under way change nothing from now on.
    void endRequests();
    // Lays the empty-log placeholder over the list, unless it shows.
    void showTip();

    const std::shared_ptr<ViewTip>& placeholder() const { return placeholder_; }
    const std::shared_ptr<TablePullToLoadingView>& footer() const { return footer_; }

    int tableViewNumberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> tableViewCellForRowAtIndexPath(kit::TableView& tableView,
                                                                       const kit::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

protected:
    // Makes the list its own data source and delegate and gives it its
    // footer; each kind's create() calls it once.
    static void setUp(const std::shared_ptr<UserLogTable>& table);

private:
    std::shared_ptr<UserLogTable> self();
    std::shared_ptr<IncomeCell> cellFor(int row);
    void send(const UserLogList::Ticket& ticket);
    void takePage(const UserLogList::Ticket& ticket, const std::optional<MyCenterUI::LogPage>& page);
    void showOrHidePlaceholder();
    void handleFailure(const UserLogList::Ticket& ticket, const kit::Error& error);
    void showNetworkAlert();
    void stopLoading();

    MyCenterUI::LogKind kind_;
    std::string reuseIdentifier_;
    UserLogList list_;
    bool isFirst_ = false;
    std::shared_ptr<TablePullToLoadingView> footer_;
    std::shared_ptr<ViewTip> placeholder_;
    std::weak_ptr<kit::AlertView> shownAlert_;
    ScreenRequests requests_;
};
