#include "Community/QuestTable.h"

#include "Application/AsynURLConnection.h"
#include "Application/NetPrompt.h"
#include "LB_Utilities/LoadingView.h"
#include "UI/IndexPath.h"
#include "Wire/MyCenterUI.h"

std::shared_ptr<QuestTable> QuestTable::create(const kit::Rect& frame)
{
    auto table = std::make_shared<QuestTable>(Token{}, frame);
    table->setDataSource(table);
    table->setDelegate(table);
    table->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    table->setBackgroundColor(kit::Color::clear());
    return table;
}

QuestTable::QuestTable(Token token, const kit::Rect& frame) : kit::TableView(token, frame) {}

std::shared_ptr<QuestTable> QuestTable::self()
{
    return std::static_pointer_cast<QuestTable>(shared_from_this());
}

void QuestTable::requestCommonQuest()
{
    if (isFirst_) {
        LoadingView::showLoadingView().actViewStartAnimation();
        isFirst_ = false;
    }
    const auto table = self();
    MyCenterUI::commonQuestion().sendReadInBackground(
        &MyCenterUI::readCommonQuestions,
        [table](const std::optional<kit::Value>& questions) { table->takeReply(questions); },
        [table](const kit::Error& error) { table->handleFailure(error); });
}

void QuestTable::takeReply(const std::optional<kit::Value>& questions)
{
    timeouts_.reset();
    if (questions) {
        entries_.clear();
        for (std::size_t index = 0; index < questions->size(); ++index)
            entries_.push_back((*questions)[index]);
        reloadData();
    }
    LoadingView::showLoadingView().actViewStopAnimation();
}

void QuestTable::handleFailure(const kit::Error& error)
{
    if (error.code() != AsynURLConnection::kTimeoutErrorCode) {
        LoadingView::showLoadingView().actViewStopAnimation();
        return;
    }
    if (timeouts_.shouldRetryAfterTimeout()) {
        requestCommonQuest();
        return;
    }
    LoadingView::showLoadingView().actViewStopAnimation();
    NetPrompt::showUnlessShowing(self(), NetPrompt::kScreenRequestTag);
}

void QuestTable::alertViewClickedButtonAtIndex(kit::AlertView& alert, int)
{
    if (alert.tag() != NetPrompt::kScreenRequestTag)
        return;
    NetPrompt::resetNetAlertNil();
    LoadingView::showLoadingView().actViewStartAnimation();
    requestCommonQuest();
}

int QuestTable::tableViewNumberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(entries_.size());
}

std::shared_ptr<QuestionCell> QuestTable::cellFor(int row)
{
    auto cell = std::dynamic_pointer_cast<QuestionCell>(dequeueReusableCellWithIdentifier(QuestionCell::kReuseIdentifier));
    if (!cell)
        cell = QuestionCell::create();
    cell->setDataDic(row >= 0 && row < static_cast<int>(entries_.size()) ? entries_[static_cast<std::size_t>(row)]
                                                                        : kit::Value::dictionary());
    cell->initCommonQuestionCellWith();
    return cell;
}

std::shared_ptr<kit::TableViewCell> QuestTable::tableViewCellForRowAtIndexPath(kit::TableView&,
                                                                               const kit::IndexPath& indexPath)
{
    return cellFor(indexPath.row());
}

double QuestTable::tableViewHeightForRowAtIndexPath(kit::TableView&, const kit::IndexPath& indexPath)
{
    return cellFor(indexPath.row())->getQuestCellHeight();
}
