// The pages of the task hall ("QuenmoorUI"/"GetApps1") are answered byte
// for byte as recorded, for a user who stands with the demo tasks in every
// way a task can be: joined or not, steps done, screenshots under review,
// rejected or approved, sign-ins open, done today or not yet due, and
// another user's progress beside them. The recorded replies hold the
// service's address as "{site}", since the test server takes a free port.
//
// After a deliberate change of the demo tasks or of the reply, record the
// replies again with ZOMARVIK_RECORD_TASK_HALL_PAGES=1 and read the change.

#include "LoggedInTest.h"

#include "domain/CalendarDay.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using service_test::LoggedInTest;
using service_test::ServiceHarness;

constexpr std::int64_t kChinaUtcOffsetSeconds = 8 * 60 * 60;
constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;
// The demo list has three pages; the fourth is out of range.
constexpr int kPagesAsked = 4;
constexpr const char* kSitePlaceholder = "{site}";

const std::filesystem::path kRecording = std::filesystem::path(ZOMARVIK_TEST_GOLDEN_DIR) / "task-hall-pages.txt";

std::string replacedAll(std::string text, const std::string& from, const std::string& to)
{
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

std::vector<std::string> recordedPages()
{
    std::ifstream file(kRecording);
    std::vector<std::string> pages;
    for (std::string line; std::getline(file, line);)
        pages.push_back(line);
    return pages;
}

void record(const std::vector<std::string>& pages)
{
    std::ofstream file(kRecording, std::ios::trunc);
    for (const auto& page : pages)
        file << page << "\n";
}

class TaskHallPageTest : public LoggedInTest {
protected:
    void SetUp() override
    {
        harness.config().utcOffsetSeconds = kChinaUtcOffsetSeconds;
        startLoggedIn(service::SeedKind::Demo);
        user = std::to_string(userId);
        otherUser = logInAnother("shared-other")["UserId"].get<std::string>();
    }

    static std::string daysAgo(int days) { return std::to_string(ServiceHarness::kStartTime - days * kSecondsPerDay); }

    void join(int task, int days, const std::string& who)
    {
        harness.exec("INSERT INTO task_joins (user_id, task_id, joined_at) VALUES (" + who + ", " + std::to_string(task) + ", "
            + daysAgo(days) + ")");
    }
    void join(int task, int days) { join(task, days, user); }

    void complete(int task, int step, const std::string& who)
    {
        harness.exec("INSERT INTO task_progress (user_id, step_id, completed_at) SELECT " + who + ", id, 0 FROM task_steps "
            + "WHERE task_id = " + std::to_string(task) + " AND step_order = " + std::to_string(step));
    }
    void complete(int task, int step) { complete(task, step, user); }

    void screenshot(int task, int step, const std::string& status)
    {
        harness.exec("INSERT INTO screenshots (user_id, step_id, status, created_at) SELECT " + user + ", id, '" + status + "', 0 "
            + "FROM task_steps WHERE task_id = " + std::to_string(task) + " AND step_order = " + std::to_string(step));
    }

    // A sign-in `days` ago (day numbers as the service counts them), of step `step` or, with 0, the daily one.
    void signedIn(int task, int days, int beans, int step)
    {
        auto stepId = step == 0 ? std::string("NULL")
                                : "(SELECT id FROM task_steps WHERE task_id = " + std::to_string(task)
                + " AND step_order = " + std::to_string(step) + ")";
        harness.exec("INSERT INTO task_sign_ins (user_id, task_id, day, beans, step_id, created_at) VALUES (" + user + ", "
            + std::to_string(task) + ", " + std::to_string(today - days) + ", " + std::to_string(beans) + ", " + stepId
            + ", 0)");
    }

    std::vector<std::string> pages()
    {
        auto site = "http://127.0.0.1:" + std::to_string(harness.port());
        std::vector<std::string> replies;
        for (int page = 1; page <= kPagesAsked; ++page) {
            auto reply = harness.postParams("QuenmoorUI", "GetApps1", { { "sid", sid }, { "PageNum", page } });
            replies.push_back(replacedAll(reply.body, site, kSitePlaceholder));
        }
        return replies;
    }

    std::string user;
    std::string otherUser;
    // The service's day number of the start time, in China: 2023-11-15.
    std::int64_t today = service::CalendarDay::of(ServiceHarness::kStartTime, kChinaUtcOffsetSeconds).number();
};

TEST_F(TaskHallPageTest, EveryPageIsAnsweredAsRecorded)
{
    join(1, 2);
    complete(1, 1);
    complete(1, 2);
    signedIn(1, 1, 50, 2);
    join(2, 3);
    complete(2, 1);
    join(3, 1);
    screenshot(3, 11, "pending");
    join(5, 4);
    complete(5, 1);
    screenshot(5, 2, "rejected");
    join(6, 5);
    complete(6, 1);
    signedIn(6, 1, 20, 0);
    signedIn(6, 0, 20, 0);
    join(8, 0);
    complete(8, 1);
    join(10, 2);
    complete(10, 1);
    screenshot(10, 2, "approved");
    complete(10, 2);
    join(12, 1);
    complete(12, 1);
    join(13, 0);
    join(24, 1);
    screenshot(24, 12, "rejected");
    screenshot(24, 12, "pending");
    join(7, 1, otherUser);
    complete(7, 1, otherUser);
    harness.exec("UPDATE tasks SET active = 0 WHERE id = 9");

    auto answered = pages();
    if (std::getenv("ZOMARVIK_RECORD_TASK_HALL_PAGES")) {
        record(answered);
        GTEST_SKIP() << "recorded " << kRecording;
    }
    auto recorded = recordedPages();
    ASSERT_EQ(recorded.size(), answered.size()) << "no recording at " << kRecording;
    for (std::size_t page = 0; page < answered.size(); ++page)
        EXPECT_EQ(answered[page], recorded[page]) << "page " << page + 1;
}

}
