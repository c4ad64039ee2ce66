/*
 * Makes the spending log list: it passes the spending kind and its own reuse identifier to
 * UserLogTable.
 */
#include "MyAccount/OutTable.h"

std::shared_ptr<OutTable> OutTable::create(const kit::Rect& frame)
{
    auto table = std::make_shared<OutTable>(Token{}, frame);
    setUp(table);
    return table;
}

OutTable::OutTable(Token token, const kit::Rect& frame)
    : UserLogTable(token, frame, MyCenterUI::LogKind::Spending, kReuseIdentifier)
{
}
