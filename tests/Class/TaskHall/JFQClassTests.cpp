/*
 * Checks how JFQClass reads one wall entry. Text fields are kept as given, so gold stays "500",
 * while add_ad and add_gold become integers from either digit text or numbers.
 */
#include "TaskHall/JFQClass.h"

#include <gtest/gtest.h>

namespace {

using kit::Value;

TEST(JFQClassTest, ReadsAWallEntryOfTheSpecialMissionReply)
{
    auto wall = JFQClass::initWithDictionary(*Value::parseJson(
        R"({"content":"做任务","gold":"500","icon":"http://x/w.png","name":"有米","nick":"youmi","add_ad":"3","add_gold":120})"));

    EXPECT_EQ(wall->content(), "做任务");
    EXPECT_EQ(wall->gold(), "500");
    EXPECT_EQ(wall->icon(), "http://x/w.png");
    EXPECT_EQ(wall->name(), "有米");
    EXPECT_EQ(wall->nick(), "youmi");
    EXPECT_EQ(wall->add_ad(), 3);
    EXPECT_EQ(wall->add_gold(), 120);
}

TEST(JFQClassTest, MissingKeysGiveNothingAndZero)
{
    // A list, a text and an empty Value are read like a dictionary that lacks the keys.
    const Value cases[] = {*Value::parseJson(R"({"name":"万普"})"), *Value::parseJson(R"({"add_ad":null})"),
                           Value::list(), Value("text"), Value()};
    for (const Value& dictionary : cases) {
        SCOPED_TRACE(dictionary.description());
        auto wall = JFQClass::initWithDictionary(dictionary);
        EXPECT_EQ(wall->add_ad(), 0);
        EXPECT_EQ(wall->add_gold(), 0);
        EXPECT_EQ(wall->icon(), std::nullopt);
        EXPECT_EQ(wall->gold(), std::nullopt);
    }
}

}
