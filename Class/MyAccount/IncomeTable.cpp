/*
 * create() builds the income list and passes it to setUp(); the constructor binds LogKind::Income
 * and kReuseIdentifier.
 */
#include "MyAccount/IncomeTable.h"

std::shared_ptr<IncomeTable> IncomeTable::create(const kit::Rect& frame)
{
    auto table = std::make_shared<IncomeTable>(Token{}, frame);
    setUp(table);
    return table;
}

IncomeTable::IncomeTable(Token token, const kit::Rect& frame)
    : UserLogTable(token, frame, MyCenterUI::LogKind::Income, kReuseIdentifier)
{
}
