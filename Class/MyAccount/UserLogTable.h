#pragma once

#include "MyAccount/IncomeCell.h"
#include "MyAccount/UserLogList.h"
#include "Presentation/TablePullToLoadingView.h"
#include "Presentation/ViewTip.h"
#include "UI/TableView.h"
#include "UI/TableViewDataSource.h"
#include "UI/TableViewDelegate.h"
#include "Wire/MyCenterUI.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One list of the income and expense log, of one kind of entry (all, income
// or spending): it draws the entries of the list it is given (a UserLogList,
// which its UserLogFeed loads), each in an IncomeCell, with the footer's
// animation while a further page loads and the empty-log placeholder.
// AllTable, IncomeTable and OutTable are its three kinds. It asks for
// nothing itself: a flick that comes to rest at the end of the list is
// reported, and the footer shows when that asked for a further page. The
// income and expense screen owns the feed, which tells the list what to
// change.
//
// The list holds what it draws weakly. Main thread only.
class UserLogTable : public kit::TableView, public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    static constexpr const char* kPlaceholderImage = "a3.png";
    static constexpr const char* kPlaceholderText = "人民币都贬值了\n你还在等什么";
    enum class Placeholder { Shown, Hidden };
    // Whether resting at the end asked for a further page.
    enum class NextPage { Asked, NoneLeft };

    UserLogTable(Token token, const kit::Rect& frame, MyCenterUI::LogKind kind, std::string reuseIdentifier);

    MyCenterUI::LogKind kind() const { return kind_; }
    // What the list draws; an empty list once it has gone.
    void setList(std::weak_ptr<const UserLogList> list) { list_ = std::move(list); }
    const UserLogList& list() const;
    // Told when a flick comes to rest at the end of the list.
    void setOnRestAtEnd(std::function<NextPage()> restedAtEnd) { restedAtEnd_ = std::move(restedAtEnd); }
    // The entries shown, in order.
    const std::vector<kit::Value>& allLogs() const { return list().entries(); }
    // Whether a request of this list is under way.
    bool isRequesting() const { return list().isRequesting(); }

    // Lays the empty-log placeholder over the list, unless it shows.
    void showTip();
    void showPlaceholder(Placeholder placeholder);

    const std::shared_ptr<ViewTip>& placeholder() const { return placeholder_; }
    const std::shared_ptr<TablePullToLoadingView>& footer() const { return footer_; }

    int tableViewNumberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> tableViewCellForRowAtIndexPath(kit::TableView& tableView,
                                                                       const kit::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void scrollViewDidEndDecelerating(kit::ScrollView& scrollView) override;

protected:
    // Makes the list its own data source and delegate and gives it its
    // footer; each kind's create() calls it once.
    static void setUp(const std::shared_ptr<UserLogTable>& table);

private:
    std::shared_ptr<IncomeCell> cellFor(int row);

    MyCenterUI::LogKind kind_;
    std::string reuseIdentifier_;
    std::weak_ptr<const UserLogList> list_;
    std::function<NextPage()> restedAtEnd_ = [] { return NextPage::NoneLeft; };
    std::shared_ptr<TablePullToLoadingView> footer_;
    std::shared_ptr<ViewTip> placeholder_;
};
