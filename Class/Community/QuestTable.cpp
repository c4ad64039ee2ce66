/*
 * Builds the common-questions table as its own data source and delegate and shows the entry list
 * it is given. showEntries replaces the list and reloads. Each row's cell and height both come
 * from cellFor, which fills a reused or new QuestionCell with the entry and lays it out, so the
 * height is measured from the same layout that is drawn.
 */
#include "Community/QuestTable.h"

#include "UI/IndexPath.h"

std::shared_ptr<QuestTable> QuestTable::create(const kit::Rect& frame)
{
    auto table = std::make_shared<QuestTable>(Token{}, frame);
    // create is the path that wires the table to its own row methods; a table built only by the
    // constructor has neither set.
    table->setDataSource(table);
    table->setDelegate(table);
    table->setSeparatorStyle(kit::TableViewCellSeparatorStyle::None);
    table->setBackgroundColor(kit::Color::clear());
    return table;
}

QuestTable::QuestTable(Token token, const kit::Rect& frame) : kit::TableView(token, frame) {}

void QuestTable::showEntries(std::vector<kit::Value> entries)
{
    entries_ = std::move(entries);
    reloadData();
}

int QuestTable::tableViewNumberOfRowsInSection(kit::TableView&, int)
{
    return static_cast<int>(entries().size());
}

std::shared_ptr<QuestionCell> QuestTable::cellFor(int row)
{
    auto cell = std::dynamic_pointer_cast<QuestionCell>(dequeueReusableCellWithIdentifier(QuestionCell::kReuseIdentifier));
    if (!cell)
        cell = QuestionCell::create();
    // A row outside the entries gets an empty dictionary, so the cell lays out empty text instead
    // of reading past the end.
    cell->setDataDic(row >= 0 && row < static_cast<int>(entries().size()) ? entries()[static_cast<std::size_t>(row)]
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
    // The height builds and lays out a whole cell, so each row is laid out once for its height and
    // again for drawing.
    return cellFor(indexPath.row())->getQuestCellHeight();
}
