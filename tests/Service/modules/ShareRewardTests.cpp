// Share-to-earn (module "ActivityUI") against the real service: the entries
// a page at a time with their platform tasks and pictures, the reward of a
// share paid once per user, entry and task, the praise paid once per user
// and entry, both refused without the right signature; and the demo entries
// with the pictures the service serves. Every pay-out shows in the bean log.

#include "LoggedInTest.h"
#include "RawClient.h"

#include "domain/Crypto.h"
#include "domain/ShareRewards.h"

#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using nlohmann::json;
using service::ShareRewards;
using service_test::Device;
using service_test::LoggedInTest;
using service_test::ServiceHarness;

// Error codes compared as plain numbers against the "message" of refusals.
constexpr int kBadSignature = -1002;
constexpr int kMissingParameter = -1005;
constexpr int kMalformedRequest = -1001;
constexpr int kPageOutOfRange = -1011;
// Beans paid per praise, passed in for each entry added.
constexpr std::int64_t kPraiseBeans = 3;

std::string md5(const std::string& text)
{
    return service::Crypto::md5Hex(text);
}

class ShareRewardTest : public LoggedInTest {
protected:
    void SetUp() override
    {
        startLoggedIn();
    }

    // An entry published `age` seconds before the start, with tasks paying `beans` in platform order.
    std::int64_t addEntry(const std::string& content, std::vector<std::int64_t> beans, std::int64_t age = 0,
        const std::string& picture = "")
    {
        // One write adds the entry and its tasks. A picture, when one is given, is listed as 600
        // by 300.
        return harness.database()->write([&](SQLite::Database& connection) {
            ShareRewards::Entry entry;
            entry.content = content;
            entry.leadIn = "【推荐】";
            entry.link = "/demo/share/" + content + ".png";
            entry.pictureUrl = picture;
            entry.pictureWidth = picture.empty() ? 0 : 600;
            entry.pictureHeight = picture.empty() ? 0 : 300;
            // publishedAt counts back from the start time, so a larger age means an older entry.
            entry.publishedAt = ServiceHarness::kStartTime - age;
            const auto id = ShareRewards::addEntry(connection, entry, kPraiseBeans);
            int position = 0;
            // The tasks of every entry go into taskIds in order. After one entry with two tasks,
            // taskIds[0] and taskIds[1] are its first and second.
            for (auto amount : beans)
                taskIds.push_back(ShareRewards::addTask(connection, id, position++, amount));
            return id;
        });
    }

    json call(const std::string& method, json params) { return callModule("ActivityUI", method, std::move(params)); }

    json rewardShare(json entry, const std::string& task, const std::string& sign = {})
    {
        // The signature is over the text the service sees: a string as it is, a number as its JSON
        // form. Both kinds of entry therefore sign alike.
        const std::string entryText = entry.is_string() ? entry.get<std::string>() : entry.dump();
        return call("GetShareRewardGold",
            { { "Shid", entry }, { "ShareId", task }, { "Sign", sign.empty() ? md5(sid + entryText + task) : sign },
                { "timeRan", 4711 } });
    }

    json praise(json entry, const std::string& sign = {})
    {
        const std::string entryText = entry.is_string() ? entry.get<std::string>() : entry.dump();
        // The default praise signature is the MD5 of entry then sid. The sid-first order is
        // refused further down.
        return call("PutShareRewardUp",
            { { "Shid", entry }, { "Sign", sign.empty() ? md5(entryText + sid) : sign }, { "randNum", 17 } });
    }

    std::vector<std::int64_t> taskIds;
};

TEST_F(ShareRewardTest, EntriesComeNewestFirstAPageAtATimeWithTheirTasks)
{
    // Seven entries, 100 seconds apart. entry0, the newest, is the only one with a picture.
    for (int index = 0; index < 7; ++index)
        addEntry("entry" + std::to_string(index), { 10, 8 }, index * 100, index == 0 ? "/demo/share/guess.png" : "");

    auto first = call("GetShareReward", { { "PageNum", 1 }, { "randNum", 42 } });
    ASSERT_EQ(first["flag"], 1);
    // Five per page, so seven entries make two pages.
    EXPECT_EQ(first["body"]["MaxPage"], 2);
    ASSERT_EQ(first["body"]["Shares"].size(), 5u);
    const auto& newest = first["body"]["Shares"][0];
    EXPECT_EQ(newest["Content"], "entry0");
    EXPECT_EQ(newest["Content2"], "【推荐】");
    EXPECT_EQ(newest["PraiseNum"], "0");
    EXPECT_EQ(newest["IsPra"], 0);
    EXPECT_EQ(newest["Time"], ServiceHarness::kStartTime);
    const auto base = "http://127.0.0.1:" + std::to_string(harness.port());
    // Stored paths come back as full addresses on the service's port.
    EXPECT_EQ(newest["Pic"], json::array({ { { "Url", base + "/demo/share/guess.png" }, { "Width", 600 }, { "Height", 300 } } }));
    EXPECT_EQ(newest["Url"], base + "/demo/share/entry0.png");
    EXPECT_EQ(newest["ShareList"],
        json::array({ { { "ShareId", taskIds[0] }, { "Glod", 10 }, { "IsShare", 0 } },
            { { "ShareId", taskIds[1] }, { "Glod", 8 }, { "IsShare", 0 } } }));
    EXPECT_EQ(first["body"]["Shares"][1]["Pic"], json::array()) << "an entry without a picture has an empty list";

    // PageNum is also accepted as a string.
    auto second = call("GetShareReward", { { "PageNum", "2" } });
    EXPECT_EQ(second["body"]["Shares"].size(), 2u);
    EXPECT_EQ(second["body"]["Shares"][1]["Content"], "entry6");
    // A page past the last is empty, page 0 is refused, and a request without PageNum is a missing
    // parameter.
    EXPECT_EQ(call("GetShareReward", { { "PageNum", 3 } })["body"]["Shares"], json::array());
    EXPECT_EQ(call("GetShareReward", { { "PageNum", 0 } })["message"], kPageOutOfRange);
    EXPECT_EQ(call("GetShareReward", json::object())["message"], kMissingParameter);
}

TEST_F(ShareRewardTest, AShareIsPaidOncePerUserEntryAndTask)
{
    const auto entry = addEntry("spring", { 10, 8 });
    const auto task = std::to_string(taskIds[0]);

    auto paid = rewardShare(entry, task);
    ASSERT_EQ(paid["flag"], 1) << paid;
    EXPECT_EQ(paid["body"]["Gold"], 10);
    // The same share, with the entry sent as a string this time, pays 0 the second time.
    EXPECT_EQ(rewardShare(std::to_string(entry), task)["body"]["Gold"], 0) << "the same share again pays nothing";
    EXPECT_EQ(rewardShare(entry, std::to_string(taskIds[1]))["body"]["Gold"], 8) << "another platform pays its own";
    // 10 from the first task plus 8 from the second.
    EXPECT_EQ(balance(), 18);
    expectLedgerAgrees();

    auto listed = call("GetShareReward", { { "PageNum", 1 } })["body"]["Shares"][0]["ShareList"];
    EXPECT_EQ(listed[0]["IsShare"], 1);
    EXPECT_EQ(listed[1]["IsShare"], 1);
}

TEST_F(ShareRewardTest, ForgedOrMismatchedSharesAreRefused)
{
    const auto entry = addEntry("spring", { 10 });
    const auto other = addEntry("summer", { 20 });
    const auto task = std::to_string(taskIds[0]);
    struct Row {
        const char* what;
        json reply;
        int code;
    };
    // Every reply is taken while the table is built, before any check. None pays, so the balance
    // stays 0.
    const std::vector<Row> rows = {
        { "a signature in the other order", rewardShare(entry, task, md5(task + std::to_string(entry) + sid)), kBadSignature },
        { "a signature of another task", rewardShare(entry, task, md5(sid + std::to_string(entry) + "999")), kBadSignature },
        { "the task of another entry", rewardShare(other, task), kMalformedRequest },
        { "no such task", rewardShare(entry, "999"), kMalformedRequest },
        { "no task", call("GetShareRewardGold", { { "Shid", entry }, { "Sign", "x" } }), kMissingParameter },
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.reply["flag"], 2);
        EXPECT_EQ(row.reply["message"], row.code);
    }
    EXPECT_EQ(balance(), 0);
}

TEST_F(ShareRewardTest, APraiseIsPaidOnceAndCounted)
{
    const auto entry = addEntry("spring", { 10 });

    auto first = praise(entry);
    ASSERT_EQ(first["flag"], 1) << first;
    // Status 0 on the first praise, which pays kPraiseBeans.
    EXPECT_EQ(first["body"], json({ { "Status", 0 }, { "Gold", kPraiseBeans } }));
    EXPECT_EQ(praise(std::to_string(entry))["body"], json({ { "Status", 1 }, { "Gold", 0 } }));
    EXPECT_EQ(praise(entry, md5(sid + std::to_string(entry)))["message"], kBadSignature);
    // An entry id that does not exist is malformed.
    EXPECT_EQ(praise(4242)["message"], kMalformedRequest);
    EXPECT_EQ(balance(), kPraiseBeans);
    expectLedgerAgrees();

    auto listed = call("GetShareReward", { { "PageNum", 1 } })["body"]["Shares"][0];
    // The praise count comes back as a string.
    EXPECT_EQ(listed["PraiseNum"], "1");
    EXPECT_EQ(listed["IsPra"], 1);
}

TEST(ShareRewardDemo, TheDemoEntriesNameTheirTasksAndPicturesTheServiceServes)
{
    // A fresh service seeded with the demo data, apart from ShareRewardTest's fixture.
    ServiceHarness harness;
    harness.start(service::SeedKind::Demo);
    const auto sid = harness.login(Device {})["sid"].get<std::string>();
    const auto base = "http://127.0.0.1:" + std::to_string(harness.port());

    std::vector<std::string> pictures;
    std::size_t entries = 0;
    // The demo has two pages, and both are read to collect every entry.
    for (int page = 1; page <= 2; ++page) {
        auto reply = harness.postParams("ActivityUI", "GetShareReward", { { "sid", sid }, { "PageNum", page } }).json();
        ASSERT_EQ(reply["flag"], 1);
        EXPECT_EQ(reply["body"]["MaxPage"], 2);
        for (const auto& entry : reply["body"]["Shares"]) {
            ++entries;
            EXPECT_LE(entry["ShareList"].size(), 6u);
            for (const auto& picture : entry["Pic"])
                pictures.push_back(picture["Url"]);
        }
    }
    EXPECT_EQ(entries, 7u);
    ASSERT_FALSE(pictures.empty());
    for (const auto& address : pictures) {
        // Each picture address is on this service, under /demo/.
        ASSERT_EQ(address.rfind(base + "/demo/", 0), 0u) << address;
        service_test::RawClient client(harness.port());
        client.send("GET " + address.substr(base.size()) + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
        const auto reply = client.receiveAll();
        EXPECT_EQ(reply.rfind("HTTP/1.1 200", 0), 0u) << address;
        // The body must hold the PNG signature bytes.
        EXPECT_NE(reply.find("\x89PNG"), std::string::npos) << address;
    }
}

}
