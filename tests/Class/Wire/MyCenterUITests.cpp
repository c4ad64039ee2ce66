#include "Wire/MyCenterUI.h"

#include "SessionStoreFixture.h"
#include "support/Wire/AwardReplies.h"
#include "support/Wire/ServiceReplies.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using MyCenterUITest = SessionStoreFixture;

TEST_F(MyCenterUITest, TheProfileRequestAsItGoesOnTheWire)
{
    const ServiceRequest request = MyCenterUI::getUserInfo();
    EXPECT_EQ(request.module(), "MyCenterUI");
    EXPECT_EQ(request.method(), "GetUserInfo");
    EXPECT_EQ(postedBody(request.dictionary()), R"(PARAM={"Id":"0","sid":"sid-7f3a"})");
}

TEST_F(MyCenterUITest, TheBalanceOfAProfileReply)
{
    struct Row {
        std::string reply;
        bool succeeded;
        std::optional<long long> bean;
    };
    const std::vector<Row> rows = {
        {AwardReplies::userInfo(1234), true, 1234},
        {R"({"flag":1,"body":{"Bean":"77","NickName":"小明"}})", true, 77},
        {R"({"flag":1,"body":{"Bean":null}})", true, std::nullopt},
        {R"({"flag":1})", true, std::nullopt},
        {ServiceReplies::failure(-1), false, std::nullopt},
        {"<html>busy</html>", false, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reply);
        const auto info = MyCenterUI::readGetUserInfo(ServiceReply::parse(row.reply));
        ASSERT_EQ(info.has_value(), row.succeeded);
        if (info) {
            EXPECT_EQ(info->bean, row.bean);
        }
    }
}

}
