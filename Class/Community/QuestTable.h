#pragma once

#include "Community/CommonQuestionFeed.h"
#include "Community/QuestionCell.h"
#include "Foundation/Value.h"
#include "UI/TableView.h"
#include "UI/TableViewDataSource.h"
#include "UI/TableViewDelegate.h"

#include <memory>
#include <vector>

// The common questions, the second page of the message centre: loaded once,
// the first time the page is shown, and listed as QuestionCells. Its feed
// (CommonQuestionFeed) sends the request, answers its time-outs and
// decides what a reply changes; the table draws the entries. The message
// centre ends the table's requests when it leaves (endRequests()).
//
// The message centre owns the table for its whole life. Main thread only.
class QuestTable : public kit::TableView, public kit::TableViewDataSource, public kit::TableViewDelegate {
public:
    static std::shared_ptr<QuestTable> create(const kit::Rect& frame);

    QuestTable(Token token, const kit::Rect& frame);

    bool isFirst() const { return feed_->isFirst(); }
    void requestCommonQuest() { feed_->request(); }
    // The screen left: a reply still to come changes nothing.
    void endRequests() { feed_->end(); }
    const std::vector<kit::Value>& entries() const { return feed_->entries(); }

    int tableViewNumberOfRowsInSection(kit::TableView& tableView, int section) override;
    std::shared_ptr<kit::TableViewCell> tableViewCellForRowAtIndexPath(kit::TableView& tableView,
                                                                       const kit::IndexPath& indexPath) override;
    double tableViewHeightForRowAtIndexPath(kit::TableView& tableView, const kit::IndexPath& indexPath) override;

private:
    std::shared_ptr<QuestionCell> cellFor(int row);

    std::shared_ptr<CommonQuestionFeed> feed_;
};
