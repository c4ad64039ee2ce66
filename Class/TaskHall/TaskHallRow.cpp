/*
 * Named constructors that set a row's kind and fill only the field that kind carries, so the other
 * accessors answer their empty values.
 */
#include "TaskHall/TaskHallRow.h"

TaskHallRow TaskHallRow::group(std::shared_ptr<GameGroup> group)
{
    TaskHallRow row(Kind::Group);
    row.group_ = std::move(group);
    return row;
}

TaskHallRow TaskHallRow::step(kit::Value step)
{
    TaskHallRow row(Kind::Step);
    row.step_ = std::move(step);
    return row;
}

TaskHallRow TaskHallRow::description(std::string text)
{
    TaskHallRow row(Kind::Description);
    row.text_ = std::move(text);
    return row;
}

TaskHallRow TaskHallRow::install()
{
    return TaskHallRow(Kind::Install);
}
