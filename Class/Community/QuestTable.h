#pragma once

#include "Community/QuestionCell.h"
#include "Foundation/Value.h"
#include "UI/TableView.h"
#include "UI/TableViewDataSource.h"
#include "UI/TableViewDelegate.h"

#include <memory>
#include <vector>

// The common questions, the second page of the message centre, listed as
// QuestionCells: the table draws the entries it is given. The message
// centre owns the table and the feed that loads the entries
// (CommonQuestionFeed) for its whole life. Main thread only.
class QuestTable : public kit::TableView, public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    static std::shared_ptr<QuestTable> create(const kit::Rect& frame);

    QuestTable(Token token, const kit::Rect& frame);

    // Shows `entries` in place of those shown.
    void showEntries(std::vector<kit::Value> entries);
    const std::vector<kit::Value>& entries() const { return entries_; }

    int tableViewNumberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> tableViewCellForRowAtIndexPath(kit::TableView& tableView,
                                                                       const kit::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

private:
    std::shared_ptr<QuestionCell> cellFor(int row);

    std::vector<kit::Value> entries_;
};
