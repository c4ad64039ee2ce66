// Requests that would cost the service far more than their bytes, sent by
// clients with and without a session: malformed upload headers, picture
// bombs, floods of connections. Each is refused within a stated budget while
// a normal client's task list keeps being served within a second, and the
// service's memory stays within a stated bound. The server runs in real time
// on its own threads; the attacks run on threads of the test.

#include "LoggedInTest.h"
#include "RawClient.h"
#include "TestPictures.h"
#include "support/ResidentBytes.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using service::ErrorCode;
using service_test::LoggedInTest;
using service_test::TestPictures;

constexpr auto kPromptAnswer = 1s;
constexpr std::size_t kMiB = 1024 * 1024;
// As many attackers as the service has workers.
constexpr std::size_t kAttackers = service::ServiceConfig::kDefaultWorkerThreads;
// What the service's resident memory may grow by under an attack (the
// sanitizers' quarantine of freed memory included).
constexpr std::size_t kResidentGrowthBound = 384 * kMiB;
// How long a signed-in client waits for the refusal of a picture bomb, the
// other attackers' bombs queued before it on the service's picture threads
// (those beyond the user's places there are refused at once as busy).
constexpr auto kBombRefusal = 20s;

class CostlyRequests : public LoggedInTest {
protected:
    void SetUp() override
    {
        startLoggedIn();
    }

    // A normal client's first page of tasks, timed.
    std::chrono::steady_clock::duration timeOfTheTaskList() const
    {
        const auto started = std::chrono::steady_clock::now();
        const auto reply = harness.postParams("QuenmoorUI", "GetApps1", { { "sid", sid }, { "PageNum", "1" }, { "Join", "0" } }).json();
        const auto took = std::chrono::steady_clock::now() - started;
        EXPECT_EQ(reply.value("flag", 0), 1) << reply.dump();
        return took;
    }

    json uploadQuestion(const std::string& asSid, const std::vector<std::pair<int, std::string>>& pictures) const
    {
        return upload("MyCenterUI", "SubmitQuestion", { { "Opinion", "a question" }, { "Token_time", 1 } }, pictures, asSid);
    }

    // Runs `attack` on kAttackers threads; while they run, the task list is
    // asked for and must come within kPromptAnswer each time; the resident
    // memory must stay within its bound.
    void underAttack(const std::function<void()>& attack)
    {
        const auto residentBefore = residentBytes();
        std::vector<std::thread> attackers;
        for (std::size_t index = 0; index < kAttackers; ++index)
            attackers.emplace_back(attack);
        for (int probe = 0; probe < 3; ++probe)
            EXPECT_LT(timeOfTheTaskList(), kPromptAnswer) << "probe " << probe;
        for (auto& attacker : attackers)
            attacker.join();
        EXPECT_LT(residentBytes(), residentBefore + kResidentGrowthBound);
        EXPECT_LT(timeOfTheTaskList(), kPromptAnswer);
    }
};

TEST_F(CostlyRequests, UploadHeadersOfMegabytesAreRefusedUnread)
{
    const std::vector<std::pair<const char*, std::string>> dispositions {
        { "semicolons", "form-data" + std::string(3 * kMiB, ';') + "name='PARAM'" },
        { "quotes", "form-data;name='PARAM';value='" + std::string(3 * kMiB, '\'') },
        { "attributes", [] {
              std::string many = "form-data";
              while (many.size() < 3 * kMiB)
                  many += ";a" + std::to_string(many.size()) + "=1";
              return many;
          }() },
    };
    // Plain names rather than a structured binding, which a lambda below
    // captures (clang before 16 cannot capture a binding).
    for (const auto& row : dispositions) {
        const char* const name = row.first;
        const std::string& disposition = row.second;
        const auto body = "--" + std::string(service_test::kClientUploadBoundary) + "\nContent-Disposition:" + disposition
            + "\n\n{}\n--" + service_test::kClientUploadBoundary + "--\n";
        underAttack([&] {
            const auto reply = harness.post("MyCenterUI", "SubmitQuestion", body, service_test::kClientUploadType).json();
            EXPECT_EQ(reply.value("message", 0), static_cast<int>(ErrorCode::BadUpload)) << name;
        });
    }
}

TEST_F(CostlyRequests, AnUploadWithoutASessionIsAnsweredFromItsParametersAlone)
{
    // What follows the parameters is neither read nor decoded: a bomb and a
    // part no reader could take.
    const auto bomb = TestPictures::scanBombJpeg(1024, 1024);
    json params { { "sid", "" }, { "Opinion", "a question" } };
    const auto body = service_test::clientUploadBody(params.dump(), params.dump(), { { 0, bomb }, { 1, bomb } })
        + "--" + service_test::kClientUploadBoundary + "\nno header here\n";
    underAttack([&] {
        const auto reply = harness.post("MyCenterUI", "SubmitQuestion", body, service_test::kClientUploadType).json();
        EXPECT_EQ(reply.value("message", 0), static_cast<int>(ErrorCode::SessionInvalid)) << reply.dump();
    });
    EXPECT_EQ(harness.countRows("images"), 0);
}

TEST_F(CostlyRequests, PictureBombsFromASignedInClientAreRefusedWithinTheirBudget)
{
    // A progressive picture of hundreds of scans, and blank pictures of far
    // more pixels than a question may keep: a few KiB each on the wire. A
    // question's photos are JPEGs, so the blank PNGs are refused before
    // anything of them is decoded.
    struct Bomb {
        const char* name;
        std::vector<std::pair<int, std::string>> pictures;
        ErrorCode refusal;
    };
    const auto blank = TestPictures::blankPng(4096, 4096);
    const std::vector<Bomb> bombs {
        { "scans", { { 0, TestPictures::scanBombJpeg(1024, 1024) } }, ErrorCode::BadUpload },
        { "pixels", { { 0, blank }, { 1, blank }, { 2, blank } }, ErrorCode::BadUpload },
    };
    for (const auto& bomb : bombs) {
        underAttack([&] {
            const auto started = std::chrono::steady_clock::now();
            const auto reply = uploadQuestion(sid, bomb.pictures);
            EXPECT_LT(std::chrono::steady_clock::now() - started, kBombRefusal) << bomb.name;
            const auto message = reply.value("message", 0);
            EXPECT_TRUE(message == static_cast<int>(bomb.refusal) || message == static_cast<int>(ErrorCode::ServiceBusy))
                << bomb.name << reply.dump();
        });
    }
    EXPECT_EQ(harness.countRows("images"), 0);
}

}

