/*
 * create() builds the all-entries list and passes it to setUp(); the constructor binds
 * LogKind::All and kReuseIdentifier.
 */
#include "MyAccount/AllTable.h"

std::shared_ptr<AllTable> AllTable::create(const kit::Rect& frame)
{
    auto table = std::make_shared<AllTable>(Token{}, frame);
    setUp(table);
    return table;
}

AllTable::AllTable(Token token, const kit::Rect& frame)
    : UserLogTable(token, frame, MyCenterUI::LogKind::All, kReuseIdentifier)
{
}
