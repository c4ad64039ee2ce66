#include "MyAccount/AllTable.h"

#include "Foundation/Dispatch.h"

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

void AllTable::initObjects()
{
    std::weak_ptr<UserLogTable> weak = std::static_pointer_cast<UserLogTable>(shared_from_this());
    kit::dispatch::main([weak] {
        if (const auto table = weak.lock())
            table->UserLogTable::initObjects();
    });
}
