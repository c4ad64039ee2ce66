/*
 * Checks for a text first, then a number (whose description is returned); any other kind gives
 * nothing.
 */
#include "TaskHall/ReplyText.h"

std::optional<std::string> ReplyText::read(const kit::Value& value)
{
    if (value.isText())
        return value.stringValue();
    if (value.isNumber())
        return value.description();
    return std::nullopt;
}
