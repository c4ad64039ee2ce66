#pragma once

#include "Community/QuestionCell.h"
#include "Foundation/Error.h"
#include "Foundation/Value.h"
#include "LB_Utilities/TimeoutRetry.h"
#include "UI/AlertView.h"
#include "UI/TableView.h"
#include "UI/TableViewDataSource.h"
#include "UI/TableViewDelegate.h"

#include <memory>
#include <optional>
#include <vector>

// The common questions, the second page of the message centre: loaded once,
// from MyCenterUI/CommonQuestion, the first time the page is shown, and
// listed as QuestionCells. The first request shows the loading animation; a
// reply without success leaves the list as it was. Time-outs are answered
// by the shared rule (TimeoutRetry): two resends, then the shared network
// alert, whose button asks once more.
//
// The message centre owns the table for its whole life. Main thread only.
class QuestTable : public kit::TableView,
                   public kit::TableViewDataSource,
                   public kit::TableViewDelegate,
                   public kit::AlertViewDelegate {
public:
    static std::shared_ptr<QuestTable> create(const kit::Rect& frame);

    QuestTable(Token token, const kit::Rect& frame);

    bool isFirst() const { return isFirst_; }
    void requestCommonQuest();
    const std::vector<kit::Value>& entries() const { return entries_; }

    int tableViewNumberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> tableViewCellForRowAtIndexPath(kit::TableView& tableView,
                                                                       const kit::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

private:
    std::shared_ptr<QuestTable> self();
    std::shared_ptr<QuestionCell> cellFor(int row);
    void takeReply(const std::optional<kit::Value>& questions);
    void handleFailure(const kit::Error& error);

    std::vector<kit::Value> entries_;
    bool isFirst_ = true;
    TimeoutRetry timeouts_;
};
