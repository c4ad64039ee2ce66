/*
 * Checks how User reads a JSON body from the server. Each accessor reads one fixed key, and
 * unknown keys are ignored. Integer fields take the Value's own integer reading, which accepts
 * numbers, digit strings and fractions and turns null into 0. Text fields tell a missing or null
 * key (nullopt) apart from an empty string.
 */
#include "MyAccount/User.h"

#include "Foundation/Value.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

kit::Value bodyOf(const std::string& json)
{
    return *kit::Value::parseJson(json);
}

TEST(UserTest, EveryFieldIsReadFromItsKey)
{
    // The Unknown key is present to show that an extra field does not disturb the fields that are
    // read.
    const User user(bodyOf(R"({"NickName":"小明","Bean":250,"Id":42,"Help":"帮助","Icon":"http://x/a.jpg",
        "Invite":5,"InviteGold":100,"MesNum":2,"isInvite":1,"Log":12,"GiftGold":20,
        "GetStarsForAppstore":"http://x/appstore","Unknown":"ignored"})"));
    EXPECT_EQ(user.userName(), "小明");
    EXPECT_EQ(user.userBean(), 250);
    EXPECT_EQ(user.userId(), 42);
    EXPECT_EQ(user.userHelp(), "帮助");
    EXPECT_EQ(user.userIcon(), "http://x/a.jpg");
    EXPECT_EQ(user.userInvite(), 5);
    EXPECT_EQ(user.userInvitedGold(), 100);
    EXPECT_EQ(user.userMessage(), 2);
    EXPECT_EQ(user.userIsvite(), 1);
    EXPECT_EQ(user.userLog(), 12);
    EXPECT_EQ(user.giftGold(), 20);
    EXPECT_EQ(user.appStoreAdress(), "http://x/appstore");
}

TEST(UserTest, IntegerFieldsTakeTheValuesOwnIntegerReading)
{
    struct Row {
        std::string body;
        int bean;
    };
    // The rows show that a fraction is cut off (120.9 → 120), a string is read by its leading
    // number ("-7beans" → −7), and both null and a missing key give 0.
    const std::vector<Row> rows = {
        {R"({"Bean":120})", 120},     {R"({"Bean":"120"})", 120}, {R"({"Bean":120.9})", 120},
        {R"({"Bean":"-7beans"})", -7}, {R"({"Bean":null})", 0},   {R"({})", 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.body);
        EXPECT_EQ(User(bodyOf(row.body)).userBean(), row.bean);
    }
    // Null is tested for three integer keys at once, but only userLog is checked.
    EXPECT_EQ(User(bodyOf(R"({"Log":null,"Invite":null,"GiftGold":null})")).userLog(), 0);
}

TEST(UserTest, AMissingOrNullTextIsNoTextAtAllNotTheEmptyText)
{
    const User missing(bodyOf(R"({"Bean":1})"));
    EXPECT_EQ(missing.userName(), std::nullopt);
    EXPECT_EQ(missing.userIcon(), std::nullopt);
    const User null(bodyOf(R"({"NickName":null,"Icon":null})"));
    EXPECT_EQ(null.userName(), std::nullopt);
    const User empty(bodyOf(R"({"NickName":"","Icon":""})"));
    EXPECT_EQ(empty.userName(), "");
    EXPECT_EQ(empty.userIcon(), "");
}

TEST(UserTest, TheUnreadCountOfTheModelIsMesNumNotMsgNum)
{
    // Only MesNum is read, so MsgNum:3 has no effect and the count stays 0.
    EXPECT_EQ(User(bodyOf(R"({"MsgNum":3,"MesNum":0})")).userMessage(), 0);
}

}
