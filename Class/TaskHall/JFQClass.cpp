/*
 * Builds one offer-wall entry from a reply dictionary; each key is read on its own, so a missing
 * key leaves only its own field empty or 0.
 */
#include "TaskHall/JFQClass.h"

#include "TaskHall/ReplyText.h"

std::shared_ptr<JFQClass> JFQClass::initWithDictionary(const kit::Value& dictionary)
{
    auto wall = std::make_shared<JFQClass>();
    wall->content_ = ReplyText::read(dictionary["content"]);
    wall->gold_ = ReplyText::read(dictionary["gold"]);
    wall->icon_ = ReplyText::read(dictionary["icon"]);
    wall->name_ = ReplyText::read(dictionary["name"]);
    wall->nick_ = ReplyText::read(dictionary["nick"]);
    wall->add_ad_ = dictionary["add_ad"].intValue();
    wall->add_gold_ = dictionary["add_gold"].intValue();
    return wall;
}
