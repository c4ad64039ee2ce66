// Every paged list of the service against the real service, asked for pages
// too far to count: each gives an empty page or refuses the page, and none
// wraps round to real rows.

#include "LoggedInTest.h"

#include "http/ErrorCode.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace {

using nlohmann::json;
using service::ErrorCode;
using service_test::LoggedInTest;
using service_test::ServiceHarness;

constexpr auto kFarthestPage = std::numeric_limits<std::int64_t>::max();

struct PagedMethod {
    const char* module;
    const char* method;
    json params;
    // The list in the reply's body that must be empty when the page is answered.
    const char* listKey;
};

class PagingTest : public LoggedInTest {
protected:
    void SetUp() override
    {
        startLoggedIn(service::SeedKind::Demo);
    }
};

TEST_F(PagingTest, ThePageTooFarToCountIsEmptyOrRefusedOnEveryPagedList)
{
    const PagedMethod methods[] = {
        { "QuenmoorUI", "GetApps1", json::object(), "Apps" },
        { "AwardUI", "GetAwardList", json::object(), "Award" },
        { "AwardUI", "GetAwardRecord", json::object(), "Orders" },
        { "MyCenterUI", "GetMyMsg", { { "Type", "all" } }, "Msg" },
        { "MyCenterUI", "GetUserLog", { { "Type", "0" } }, "UserLog" },
        { "MyCenterUI", "GetUserLog", { { "Type", "1" } }, "UserLog" },
        { "ActivityUI", "GetShowOrderList", { { "Uid", 0 } }, "Shines" },
        { "ActivityUI", "GetShowOrderDetail", { { "Shid", 1 } }, "Comment" },
        { "ActivityUI", "GetActList", json::object(), "Atys" },
        { "ActivityUI", "GetActDetail", { { "AtyId", 1 } }, "Comment" },
        { "ActivityUI", "GetShareReward", json::object(), "Shares" },
    };
    for (const auto& paged : methods) {
        for (const auto page : { kFarthestPage, kFarthestPage / 2 + 1, kFarthestPage / 10 + 1 }) {
            SCOPED_TRACE(std::string(paged.method) + " page " + std::to_string(page));
            auto params = paged.params;
            params["sid"] = sid;
            params["PageNum"] = page;
            const auto reply = harness.postParams(paged.module, paged.method, params).json();
            if (reply["flag"] != 1) {
                EXPECT_EQ(reply["message"], static_cast<int>(ErrorCode::PageOutOfRange)) << reply.dump();
                continue;
            }
            const auto& list = reply["body"][paged.listKey];
            EXPECT_TRUE(list.is_null() || list.empty()) << reply.dump();
        }
    }
}

}
