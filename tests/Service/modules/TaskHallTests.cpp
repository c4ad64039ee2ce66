// The task hall's requests (module "QuenmoorUI"): the featured flags and
// offer walls, the pages of app tasks with each user's progress, the
// download report, the daily sign-in on the service's calendar, the wall
// statistics and the screenshot uploads with their review.

#include "LoggedInTest.h"
#include "TestPictures.h"
#include "base/JsonWriter.h"
#include "domain/BeanLedger.h"
#include "domain/Crypto.h"
#include "domain/TaskBoard.h"
#include "domain/UserTask.h"
#include "store/Database.h"
#include "store/PictureIntake.h"
#include "store/PngCodec.h"
#include "store/Schema.h"

#include <SQLiteCpp/Statement.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

using nlohmann::json;
using service::ErrorCode;
using service_test::Device;
using service_test::LoggedInTest;
using service_test::ServiceHarness;

// A whole service day in seconds. nextDay moves the harness clock by exactly this much, so each
// call moves the service's calendar day forward by one, from 20231115 to 20231116, and so on.
constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;
// SetUp puts this offset into the harness config so the service counts calendar days at UTC+8.
// That is why the start time, late on the 14th in UTC, falls on the 15th and kStartDay reads
// 20231115.
constexpr std::int64_t kChinaUtcOffsetSeconds = 8 * 60 * 60;
// ServiceHarness::kStartTime is 2023-11-14 22:13:20 UTC, 06:13:20 on the 15th in China.
constexpr const char* kStartDay = "20231115";
// The same key SetUp puts into the service config. signFor appends it to the task id and day
// before hashing, so a digest made with any other key is refused with BadSignature.
constexpr const char* kSignInKey = "test#key";

// A refused reply carries the error as an integer in "message" next to flag 2. Expectations
// compare that field with this cast, not with the enum itself.
int code(ErrorCode error)
{
    return static_cast<int>(error);
}

// Screenshots of a 640 by 1136 screen.
constexpr int kScreenWidth = 640;
// png() and jpeg() produce pictures of this size. The screenshot intake accepts it, while the
// forgery cases show that 200 by 300, 1024 square and 400 by 1200 are refused as not a screen.
constexpr int kScreenHeight = 1136;

// Builds a real PNG of the screen size on each call, to be used as an upload that passes intake.
// BadUploadsAreRefused also sizes the service's image byte limit from its length.
std::string png()
{
    return service_test::TestPictures::png(kScreenWidth, kScreenHeight);
}

// A JPEG of the same size. Sending it together with png() in one upload checks that each stored
// picture keeps its own format and position.
std::string jpeg()
{
    return service_test::TestPictures::jpeg(kScreenWidth, kScreenHeight);
}

// One task_steps row as addTask writes it. number becomes step_order, which is a free label rather
// than a position, so a task may number its steps 11 and 12. kind is written verbatim and decides
// how the step is completed.
struct StepSpec {
    int number;
    const char* kind;
    int beans;
    // For a "sign" step, how many days after joining it opens. In SignInStepsOpenDayByDay, a task
    // joined on the 15th with offsets 1 and 2 opens its sign-ins on the 16th and the 17th.
    int dayOffset = 0;
    // Written to picture_count. An upload for the step must bring exactly this many pictures: one
    // of two and two of one are both refused as BadUpload.
    int pictures = 1;
};

// Each test runs with a logged-in user, the service's day at UTC+8 and a known sign-in key. sid
// and userId come from LoggedInTest, and nextDay replaces sid while the same user keeps its
// balance and progress.
class TaskHallTest : public LoggedInTest {
protected:
    void SetUp() override
    {
        // The config is filled in before startLoggedIn starts the service. BadUploadsAreRefused
        // changes a limit only by stopping and starting the harness around the change.
        harness.config().utcOffsetSeconds = kChinaUtcOffsetSeconds;
        harness.config().signInKey = kSignInKey;
        startLoggedIn();
    }

    // Goes through callModule under an explicit sid, so a test can act as a second user, with a
    // made-up sid, or with the fixture's own session.
    json call(const std::string& method, json params, const std::string& asSid)
    {
        return callModule("QuenmoorUI", method, std::move(params), asSid);
    }
    // Uses the fixture's current sid, which nextDay replaces after the clock moves.
    json call(const std::string& method, json params = json::object()) { return call(method, std::move(params), sid); }

    void addTask(std::int64_t id, const std::vector<StepSpec>& steps, int dailySignIn = 0, const std::string& extra = "")
    {
        harness.exec("INSERT INTO tasks (id, kind, title, description, icon_url, url_scheme, download_url, click_url, verify_url, "
             "info, beans, sort_order, sign_in_beans) VALUES ("
            + std::to_string(id) + ", 'app', '任务" + std::to_string(id) + "', '说明', 'http://icons/" + std::to_string(id)
            + ".png', 'scheme" + std::to_string(id) + "://', 'http://itunes.apple.com/cn/app/id" + std::to_string(id)
            + "?mt=8', 'http://jump', 'http://verify', '一行信息', 100, " + std::to_string(id) + ", "
            + std::to_string(dailySignIn) + ")" + extra);
        // Only screenshot steps get a proof text and tip, which the client reads as Info1 and
        // Info2. Other kinds get empty strings, which the demo test relies on to tell screenshot
        // steps apart.
        for (const auto& step : steps) {
            harness.exec("INSERT INTO task_steps (task_id, step_order, kind, description, beans, day_offset, proof_text, proof_tip, "
                 "picture_count) VALUES ("
                + std::to_string(id) + ", " + std::to_string(step.number) + ", '" + step.kind + "', '第" + std::to_string(step.number)
                + "步', " + std::to_string(step.beans) + ", " + std::to_string(step.dayOffset) + ", "
                + (std::string(step.kind) == "screenshot" ? "'截图说明', '截图提示'" : "'', ''") + ", " + std::to_string(step.pictures)
                + ")");
        }
    }

    // Marks a step done straight in task_progress, as if the service had confirmed it, finding the
    // step by task and step_order. A number with no such step matches no row, so nothing is
    // inserted and no error is raised.
    void completeStep(std::int64_t taskId, int number, std::int64_t user)
    {
        harness.exec("INSERT INTO task_progress (user_id, step_id, completed_at) SELECT " + std::to_string(user)
            + ", id, 0 FROM task_steps WHERE task_id = " + std::to_string(taskId) + " AND step_order = " + std::to_string(number));
    }
    void completeStep(std::int64_t taskId, int number) { completeStep(taskId, number, userId); }

    // Reads only page 1 of GetApps1, so the task looked for must sit on the first page. On a miss
    // it records a failure and returns an empty object, so the expectations that follow fail
    // instead of crashing.
    json appOf(std::int64_t taskId, const std::string& asSid)
    {
        auto reply = call("GetApps1", { { "PageNum", "1" }, { "Join", "0" } }, asSid);
        for (const auto& app : reply["body"]["Apps"]) {
            if (app["AppId"] == taskId)
                return app;
        }
        ADD_FAILURE() << "task " << taskId << " not listed: " << reply.dump();
        return json::object();
    }
    json appOf(std::int64_t taskId) { return appOf(taskId, sid); }

    // MD5 in hex of the app id, the YYYYMMDD day and the key, joined with no separator. For task 5
    // on 20231116 the hashed text is "520231116test#key".
    std::string signFor(const std::string& appId, const std::string& day, const std::string& key = kSignInKey)
    {
        return service::Crypto::md5Hex(appId + day + key);
    }
    // Signs with kStartDay unless told otherwise. After nextDay the caller must pass the new day,
    // or the digest is for the wrong date.
    json signIn(std::int64_t taskId, const std::string& day = kStartDay)
    {
        auto appId = std::to_string(taskId);
        return call("SetSign", { { "AppId", appId }, { "Sign", signFor(appId, day) } });
    }

    // Sends a multipart upload the way the client does: the JSON parameters are passed twice to
    // clientUploadBody, and each picture goes with its position index. Listorder is the step's
    // step_order as text, and an empty asSid stands for a request with no session.
    json upload(std::int64_t taskId, int step, const std::vector<std::pair<int, std::string>>& images, const std::string& asSid)
    {
        json params { { "sid", asSid }, { "Tid", std::to_string(taskId) }, { "Listorder", std::to_string(step) } };
        auto body = service_test::clientUploadBody(params.dump(), params.dump(), images);
        return harness.post("QuenmoorUI", "JoinScreenShotMission", body, service_test::kClientUploadType).json();
    }
    json upload(std::int64_t taskId, int step, const std::vector<std::pair<int, std::string>>& images)
    {
        return upload(taskId, step, images, sid);
    }

    // A day later the session has run out, so the client has logged in again.
    void nextDay()
    {
        // Moving a full day also passes the session's lifetime, so the old sid no longer works.
        harness.advanceClock(kSecondsPerDay);
        // Logs the same device in again, so userId, the balance and the progress carry over while
        // sid changes.
        sid = harness.login(device)["sid"].get<std::string>();
    }

    // Logs in a second user and returns its sid, used to check that joins, sign-ins and screenshot
    // states belong to one user only.
    std::string otherUserSid() { return logInAnother("shared-other")["sid"].get<std::string>(); }
};

TEST_F(TaskHallTest, SpecialMissionGivesTheFlagsAndTheEnabledWallsBesideTheBody)
{
    // Three settings are switched on. The expected body below has Ad and Sd at 1 beside Mz and Hd;
    // every other flag stays 0.
    harness.admin().setSetting("featured_ad", "1");
    harness.admin().setSetting("featured_sd", "1");
    harness.admin().setSetting("duty_view", "1");
    // Three walls, one of them disabled. qumi_1 and the disabled midi_1 share sort_order 1 and
    // youmi_1 has 2, so the reply lists qumi_1 first. bonus_beans goes out both as the string
    // "gold" and the number "add_gold", and new_offers goes out as "add_ad".
    harness.exec("INSERT INTO offer_walls (code, name, description, icon_url, sort_order, enabled, new_offers, bonus_beans) VALUES "
         "('youmi_1', '有米', '海量任务', 'http://icons/youmi.png', 2, 1, 5, 800), "
         "('midi_1', '米迪', '暂停', '', 1, 0, 0, 0), "
         "('qumi_1', '趣米', '游戏多', 'http://icons/qumi.png', 1, 1, 0, 300)");

    auto reply = call("SpecalMission");

    EXPECT_EQ(reply["flag"], 1);
    EXPECT_EQ(reply["body"], json({ { "Mz", 1 }, { "Hd", 1 }, { "Ad", 1 }, { "Dc", 0 }, { "Fl", 0 }, { "Qd", 0 }, { "Sd", 1 }, { "Xt", 0 } }));
    auto walls = reply["jf"];
    // Only enabled walls are sent, so two of the three remain.
    ASSERT_EQ(walls.size(), 2u) << "a disabled wall is not offered";
    EXPECT_EQ(walls[0], json({ { "content", "游戏多" }, { "gold", "300" }, { "icon", "http://icons/qumi.png" }, { "name", "趣米" },
                            { "nick", "qumi_1" }, { "add_ad", 0 }, { "add_gold", 300 } }));
    EXPECT_EQ(walls[1]["name"], "有米");
    EXPECT_EQ(walls[1]["add_ad"], 5);

    // With every wall disabled, "jf" must still be present as an empty array.
    harness.exec("UPDATE offer_walls SET enabled = 0");
    EXPECT_EQ(call("SpecalMission")["jf"], json::array()) << "no walls is an empty list, never a missing one";
}

TEST_F(TaskHallTest, AppTasksComeInPagesOfTheFixedSize)
{
    // Two full pages plus 3 makes exactly three pages, the last holding 3 tasks. Page size comes
    // from TaskBoard, so the test follows any change to it.
    constexpr int kTasks = 2 * service::TaskBoard::kTasksPerPage + 3;
    for (int id = 1; id <= kTasks; ++id)
        addTask(id, { { 1, "install", 50 } });
    // An inactive task and a task of another kind are added. Neither may count, so MaxNum stays at
    // kTasks.
    addTask(100, { { 1, "install", 50 } });
    harness.exec("UPDATE tasks SET active = 0 WHERE id = 100");
    harness.exec("INSERT INTO tasks (kind, title) VALUES ('featured', '新手指南')");
    // The app_open setting comes back as AppOpen 1 on every page.
    harness.admin().setSetting("app_open", "1");

    std::vector<json> ids;
    for (int page = 1; page <= 3; ++page) {
        auto reply = call("GetApps1", { { "PageNum", std::to_string(page) }, { "Join", "0" } });
        ASSERT_EQ(reply["flag"], 1) << reply.dump();
        const auto& body = reply["body"];
        EXPECT_EQ(body["CurPage"], page);
        EXPECT_EQ(body["MaxPage"], 3);
        EXPECT_EQ(body["MaxNum"], kTasks);
        EXPECT_EQ(body["AppOpen"], 1);
        // Every page but the last is full; the last holds the 3 left over.
        EXPECT_EQ(body["Apps"].size(), page < 3 ? service::TaskBoard::kTasksPerPage : 3) << page;
        for (const auto& app : body["Apps"])
            ids.push_back(app["AppId"]);
    }
    std::vector<json> expected;
    for (int id = 1; id <= kTasks; ++id)
        expected.push_back(id);
    // The ids gathered over all pages must be 1 to kTasks in sort_order, with no repeat and no gap
    // between pages.
    EXPECT_EQ(ids, expected) << "every listed task once, in the operator's order";

    struct Case {
        const char* name;
        json params;
        int code;
    };
    // PageNum is accepted as a string or a number, since page 4 is sent as a bare number. Zero,
    // negative and past-the-end pages are PageOutOfRange, while a value that is not a number
    // counts as a missing parameter.
    std::vector<Case> refused {
        { "page 0", { { "PageNum", "0" } }, code(ErrorCode::PageOutOfRange) },
        { "past the last page", { { "PageNum", 4 } }, code(ErrorCode::PageOutOfRange) },
        { "negative", { { "PageNum", "-1" } }, code(ErrorCode::PageOutOfRange) },
        { "not a number", { { "PageNum", "二" } }, code(ErrorCode::MissingParameter) },
        { "missing", { { "Join", "0" } }, code(ErrorCode::MissingParameter) },
    };
    for (const auto& test : refused) {
        auto reply = call("GetApps1", test.params);
        EXPECT_EQ(reply["flag"], 2) << test.name;
        EXPECT_EQ(reply["message"], test.code) << test.name;
    }
}

TEST_F(TaskHallTest, AnEmptyListStillHasItsFirstPage)
{
    // With no tasks at all, page 1 is still valid and MaxPage is 1, not 0.
    auto body = call("GetApps1", { { "PageNum", "1" } })["body"];
    EXPECT_EQ(body, json({ { "Apps", json::array() }, { "AppOpen", 0 }, { "MaxNum", 0 }, { "CurPage", 1 }, { "MaxPage", 1 } }));
}

TEST_F(TaskHallTest, AppTaskCarriesEveryKeyTheClientReadsWithItsType)
{
    // Step 11 is a screenshot step asking for 2 pictures. The steps come back in step_order as
    // Tasks[0] and Tasks[1].
    addTask(7, { { 1, "install", 120 }, { 11, "screenshot", 80, 0, 2 } }, 0, "");
    harness.exec("UPDATE tasks SET app_size = 23, app_score = 5, introduce = '介绍' WHERE id = 7");
    // asks_review comes back as Is_pl 1 on that step only; the example row becomes its Pic list
    // with width and height.
    harness.exec("UPDATE task_steps SET asks_review = 1 WHERE step_order = 11");
    harness.exec("INSERT INTO task_step_examples (step_id, position, url, width, height) SELECT id, 0, 'http://ex/1.png', 640, 960 "
         "FROM task_steps WHERE step_order = 11");

    auto app = appOf(7);

    EXPECT_EQ(app["AppId"], 7);
    EXPECT_EQ(app["AppName"], "任务7");
    EXPECT_EQ(app["AppSize"], 23);
    EXPECT_EQ(app["AppScore"], 5);
    EXPECT_EQ(app["AppIcon"], "http://icons/7.png");
    EXPECT_EQ(app["AppInfo"], "一行信息");
    EXPECT_EQ(app["AppUrl"], "http://itunes.apple.com/cn/app/id7?mt=8");
    EXPECT_EQ(app["GiftBeanNum"], 100);
    // Nothing is done yet, so no beans are earned, State is 1 (to do) on every step and
    // MissionState is 0 (not joined).
    EXPECT_EQ(app["GetBeanNum"], 0);
    EXPECT_EQ(app["Introduce"], "介绍");
    EXPECT_EQ(app["UrlJump"], "http://jump");
    EXPECT_EQ(app["UrlVerify"], "http://verify");
    EXPECT_EQ(app["Description"], "说明");
    EXPECT_EQ(app["SignIn"], 0);
    EXPECT_EQ(app["Schemes"], "scheme7") << "the scheme goes out without \"://\"";
    EXPECT_EQ(app["SignInState"], 0);
    EXPECT_EQ(app["MissionState"], 0);
    ASSERT_EQ(app["Tasks"].size(), 2u);
    EXPECT_EQ(app["Tasks"][0], json({ { "Step", "1" }, { "State", 1 }, { "GiftBean", 120 }, { "Info", "第1步" }, { "Info1", "" },
                                   { "Info2", "" }, { "Pic", json::array() }, { "Pic_num", 1 }, { "Is_pl", 0 } }));
    EXPECT_EQ(app["Tasks"][1], json({ { "Step", "11" }, { "State", 1 }, { "GiftBean", 80 }, { "Info", "第11步" }, { "Info1", "截图说明" },
                                   { "Info2", "截图提示" }, { "Pic", { { { "Width", 640 }, { "Height", 960 }, { "Url", "http://ex/1.png" } } } },
                                   { "Pic_num", 2 }, { "Is_pl", 1 } }));
}

TEST_F(TaskHallTest, DownloadJoinsTheTaskForThatUserOnly)
{
    addTask(3, { { 1, "install", 100 } });
    auto otherSid = otherUserSid();

    // Tid is accepted as a number here and as a string on the next call. Downloading again keeps
    // the task joined, with MissionState 1.
    auto first = call("Appdown", { { "Tid", 3 }, { "Status", "0" } });
    auto again = call("Appdown", { { "Tid", "3" }, { "Status", "0" } });

    EXPECT_EQ(first, json({ { "flag", 1 }, { "body", { { "MissionState", 1 } } } }));
    EXPECT_EQ(again["body"]["MissionState"], 1);
    EXPECT_EQ(appOf(3)["MissionState"], 1);
    EXPECT_EQ(appOf(3, otherSid)["MissionState"], 0);
    // Each download is logged, but the join is made only once and only for the caller, so the
    // other user still sees 0.
    EXPECT_EQ(harness.countRows("task_downloads"), 2) << "every download is kept";
    EXPECT_EQ(harness.countRows("task_joins"), 1);

    completeStep(3, 1);
    // With every step completed, MissionState becomes 2 and GetBeanNum adds up the step beans,
    // here 100.
    EXPECT_EQ(appOf(3)["MissionState"], 2) << "every step done finishes the task";
    EXPECT_EQ(appOf(3)["GetBeanNum"], 100);

    EXPECT_EQ(call("Appdown", { { "Tid", 99 } })["message"], code(ErrorCode::UnknownTask));
    EXPECT_EQ(call("Appdown", { { "Status", "0" } })["message"], code(ErrorCode::MissingParameter));
    // A task made inactive is answered as UnknownTask, like an id that does not exist.
    harness.exec("UPDATE tasks SET active = 0");
    EXPECT_EQ(call("Appdown", { { "Tid", 3 } })["message"], code(ErrorCode::UnknownTask));
}

TEST_F(TaskHallTest, SignInStepsOpenDayByDayAndPayOncePerDay)
{
    // Joined on the 15th, the sign steps open on the 16th (offset 1) and the 17th (offset 2). Once
    // all three are done the user holds 200 + 50 + 60 = 310 beans.
    addTask(5, { { 1, "install", 200 }, { 2, "sign", 50, 1 }, { 3, "sign", 60, 2 } });

    // The same refusal code covers "not joined", "install not confirmed" and "not yet the step's
    // day".
    EXPECT_EQ(signIn(5)["message"], code(ErrorCode::TaskStepNotOpen)) << "not joined";
    call("Appdown", { { "Tid", 5 } });
    EXPECT_EQ(signIn(5)["message"], code(ErrorCode::TaskStepNotOpen)) << "installed not yet confirmed";
    completeStep(5, 1);
    EXPECT_EQ(signIn(5)["message"], code(ErrorCode::TaskStepNotOpen)) << "the second day's step on the first day";
    EXPECT_EQ(appOf(5)["SignIn"], 0);

    nextDay();
    auto app = appOf(5);
    // On the 16th, SignIn shows the beans of the step that is open, 50, and SignInState 0 means
    // not yet taken.
    EXPECT_EQ(app["SignIn"], 50);
    EXPECT_EQ(app["SignInState"], 0);
    auto before = balance();
    auto signedIn = signIn(5, "20231116");
    EXPECT_EQ(signedIn, json({ { "flag", 1 }, { "body", { { "SignIn", 50 } } } }));
    EXPECT_EQ(balance(), before + 50);
    EXPECT_EQ(signIn(5, "20231116")["message"], code(ErrorCode::AlreadySignedIn));
    EXPECT_EQ(balance(), before + 50) << "a second sign-in the same day pays nothing";
    app = appOf(5);
    EXPECT_EQ(app["SignInState"], 1);
    EXPECT_EQ(app["SignIn"], 50);
    // The signed step turns State 2 (done), but MissionState stays 1 while step 3 is still ahead.
    EXPECT_EQ(app["Tasks"][1]["State"], 2);
    EXPECT_EQ(app["MissionState"], 1);

    nextDay();
    EXPECT_EQ(signIn(5, "20231117")["body"]["SignIn"], 60);
    EXPECT_EQ(appOf(5)["MissionState"], 2);
    nextDay();
    // Once every sign step is used, a later day is refused rather than paid again.
    EXPECT_EQ(signIn(5, "20231118")["message"], code(ErrorCode::TaskStepNotOpen)) << "no sign-in left";
    EXPECT_EQ(appOf(5)["GetBeanNum"], 310);

    // The balance must equal the sum logged in the ledger, so every payment in this test went
    // through the ledger.
    harness.database()->read([&](SQLite::Database& connection) {
        EXPECT_EQ(service::BeanLedger::balance(connection, userId), service::BeanLedger::loggedTotal(connection, userId));
    });
}

TEST_F(TaskHallTest, DailySignInFollowsTheServiceCalendarDay)
{
    addTask(6, { { 1, "install", 100 } }, 20);
    call("Appdown", { { "Tid", 6 } });
    completeStep(6, 1);
    auto otherSid = otherUserSid();

    EXPECT_EQ(signIn(6)["body"]["SignIn"], 20);
    // 23:59:59 of the same day in the service's zone.
    harness.advanceClock(17 * 60 * 60 + 46 * 60 + 39);
    EXPECT_EQ(signIn(6)["message"], code(ErrorCode::AlreadySignedIn));
    // One more second is midnight, the 16th, so the daily sign-in opens again.
    harness.advanceClock(1);
    EXPECT_EQ(appOf(6)["SignInState"], 0) << "a new day opens the sign-in again";
    EXPECT_EQ(signIn(6, "20231116")["body"]["SignIn"], 20);
    EXPECT_EQ(appOf(6)["SignInState"], 1);
    // 100 for the install step plus two daily sign-ins of 20 each gives 140.
    EXPECT_EQ(appOf(6)["GetBeanNum"], 140);
    EXPECT_EQ(appOf(6, otherSid)["SignInState"], 0) << "another user's sign-in is their own";
}

TEST_F(TaskHallTest, SignInsSentAtOnceStillPayOnce)
{
    constexpr int kClients = 12;
    addTask(6, { { 1, "install", 100 } }, 20);
    call("Appdown", { { "Tid", 6 } });
    completeStep(6, 1);
    auto before = balance();

    // Twelve threads sign in at once with the same sid and digest. Exactly one may be paid and all
    // the rest must be refused as repeats, not with any other error.
    std::atomic<int> accepted { 0 };
    std::atomic<int> refusedAsRepeated { 0 };
    std::vector<std::thread> clients;
    for (int client = 0; client < kClients; ++client) {
        clients.emplace_back([&] {
            auto reply = signIn(6);
            if (reply["flag"] == 1)
                ++accepted;
            else if (reply["message"] == code(ErrorCode::AlreadySignedIn))
                ++refusedAsRepeated;
        });
    }
    for (auto& client : clients)
        client.join();

    EXPECT_EQ(accepted.load(), 1);
    EXPECT_EQ(refusedAsRepeated.load(), kClients - 1);
    // Paid once: the balance rises by a single 20 beans.
    EXPECT_EQ(balance(), before + 20);
}

TEST_F(TaskHallTest, SignInNeedsTheDigestOfTheTaskTheDayAndTheKey)
{
    addTask(8, { { 1, "install", 100 } }, 20);
    addTask(9, { { 1, "install", 100 } }, 20);
    call("Appdown", { { "Tid", 8 } });
    completeStep(8, 1);

    struct Case {
        const char* name;
        json params;
        int code;
    };
    // The cases follow the service's order of checks. A missing AppId is MissingParameter, but a
    // missing Sign is BadSignature. A signature that checks out reaches the task lookup
    // (UnknownTask) and then the step check (TaskStepNotOpen). 20231113 is two days before the
    // service's day and is refused.
    std::vector<Case> refused {
        { "another key", { { "AppId", "8" }, { "Sign", signFor("8", kStartDay, "zmk#sign") } }, code(ErrorCode::BadSignature) },
        { "another task's digest", { { "AppId", "8" }, { "Sign", signFor("9", kStartDay) } }, code(ErrorCode::BadSignature) },
        { "two days ago", { { "AppId", "8" }, { "Sign", signFor("8", "20231113") } }, code(ErrorCode::BadSignature) },
        { "no sign", { { "AppId", "8" } }, code(ErrorCode::BadSignature) },
        { "no app id", { { "Sign", signFor("8", kStartDay) } }, code(ErrorCode::MissingParameter) },
        { "app id not a number", { { "AppId", "八" }, { "Sign", signFor("八", kStartDay) } }, code(ErrorCode::MissingParameter) },
        { "unknown task", { { "AppId", "77" }, { "Sign", signFor("77", kStartDay) } }, code(ErrorCode::UnknownTask) },
        { "task not joined", { { "AppId", "9" }, { "Sign", signFor("9", kStartDay) } }, code(ErrorCode::TaskStepNotOpen) },
    };
    for (const auto& test : refused) {
        auto reply = call("SetSign", test.params);
        EXPECT_EQ(reply["flag"], 2) << test.name;
        EXPECT_EQ(reply["message"], test.code) << test.name;
    }
    // Not one refused request may leave a sign-in row.
    EXPECT_EQ(harness.countRows("task_sign_ins"), 0);

    // A device a time zone away may sign with the service's yesterday or tomorrow.
    auto upperCase = signFor("8", "20231114");
    // The digest is sent in capitals; the service must accept the hex in either case.
    std::transform(upperCase.begin(), upperCase.end(), upperCase.begin(), [](unsigned char c) { return std::toupper(c); });
    // AppId also goes as a number here. 20231114 is the service's yesterday, and the request is
    // accepted.
    EXPECT_EQ(call("SetSign", { { "AppId", 8 }, { "Sign", upperCase } })["flag"], 1);
    nextDay();
    // After nextDay the service's day is the 16th, so 20231117 is its tomorrow and is accepted
    // too.
    EXPECT_EQ(signIn(8, "20231117")["flag"], 1);
}

TEST_F(TaskHallTest, WallTapsAreCountedByNameWithOrWithoutAUser)
{
    auto first = call("jfqClick", { { "name", "youmi_1" } });
    // Without a sid the tap is still counted under the name, so the second youmi_1 tap makes 2.
    auto anonymous = harness.postParams("QuenmoorUI", "jfqClick", { { "name", "youmi_1" } }).json();
    // A null parameter dictionary is counted as a tap with an empty name and no user, as the
    // stored rows show.
    auto withoutDictionary = harness.post("QuenmoorUI", "jfqClick", "PARAM=(null)").json();

    EXPECT_EQ(first, json({ { "flag", 1 }, { "body", { { "Clicks", 1 } } } }));
    EXPECT_EQ(anonymous["body"]["Clicks"], 2);
    EXPECT_EQ(withoutDictionary["body"]["Clicks"], 1);
    EXPECT_EQ(call("jfqClick", { { "name", "qumi_1" } })["body"]["Clicks"], 1);
    EXPECT_EQ(call("jfqClick")["message"], code(ErrorCode::MissingParameter));
    // A name of 65 characters is refused as malformed, like the cut-off JSON below.
    EXPECT_EQ(call("jfqClick", { { "name", std::string(65, 'x') } })["message"], code(ErrorCode::MalformedRequest));
    EXPECT_EQ(harness.post("QuenmoorUI", "jfqClick", "PARAM={\"name\":").json()["message"], code(ErrorCode::MalformedRequest));

    harness.database()->read([&](SQLite::Database& connection) {
        SQLite::Statement query(connection, "SELECT name, user_id FROM wall_clicks ORDER BY id");
        std::vector<std::pair<std::string, bool>> rows;
        while (query.executeStep())
            rows.emplace_back(query.getColumn(0).getString(), !query.getColumn(1).isNull());
        // One row per accepted tap, in order. The user is kept only when the tap came with a
        // session.
        std::vector<std::pair<std::string, bool>> expected { { "youmi_1", true }, { "youmi_1", false }, { "", false }, { "qumi_1", true } };
        EXPECT_EQ(rows, expected);
    });
}

TEST_F(TaskHallTest, ScreenshotGoesUnderReviewAndTheOperatorDecides)
{
    addTask(10, { { 1, "install", 100 }, { 2, "screenshot", 80 } });
    // This task starts with an install step, so a screenshot before joining and before the install
    // is confirmed is refused.
    EXPECT_EQ(upload(10, 2, { { 0, png() } })["message"], code(ErrorCode::TaskStepNotOpen)) << "the first step comes first";
    call("Appdown", { { "Tid", 10 } });
    completeStep(10, 1);

    auto reply = upload(10, 2, { { 0, png() } });

    // State 3 means under review; the same value shows on the step in the list.
    EXPECT_EQ(reply, json({ { "flag", 1 }, { "body", { { "State", 3 } } } }));
    EXPECT_EQ(appOf(10)["Tasks"][1]["State"], 3);
    EXPECT_EQ(harness.countRows("images"), 1);
    // While a review is pending a new upload is refused, and the unchanged image count shows it
    // stored nothing.
    EXPECT_EQ(upload(10, 2, { { 0, png() } })["message"], code(ErrorCode::TaskStepNotOpen)) << "one upload under review at a time";
    EXPECT_EQ(harness.countRows("images"), 1);

    auto screenshotId = harness.database()->read([](SQLite::Database& connection) {
        return connection.execAndGet("SELECT id FROM screenshots").getInt64();
    });
    harness.admin().rejectScreenshot(screenshotId);
    auto app = appOf(10);
    EXPECT_EQ(app["Tasks"][1]["State"], 1) << "a rejected step is to do again";
    // A rejected step goes back to State 1, and the task shows MissionState 3 until a new picture
    // is sent.
    EXPECT_EQ(app["MissionState"], 3);

    ASSERT_EQ(upload(10, 2, { { 0, jpeg() } })["flag"], 1);
    EXPECT_EQ(appOf(10)["MissionState"], 1);
    auto before = balance();
    // The new upload made the next screenshot row, so its id is one past the rejected one.
    // Approving it pays the step's 80 beans and marks the step done.
    harness.admin().approveScreenshot(screenshotId + 1);
    app = appOf(10);
    EXPECT_EQ(app["Tasks"][1]["State"], 2);
    EXPECT_EQ(app["MissionState"], 2);
    EXPECT_EQ(balance(), before + 80);
    EXPECT_EQ(upload(10, 2, { { 0, png() } })["message"], code(ErrorCode::TaskStepNotOpen)) << "a done step takes no more pictures";
}

TEST_F(TaskHallTest, ScreenshotTaskMayStartWithAnyStepAndJoinsOnUpload)
{
    // A task made only of screenshot steps has no install step to wait for: any step may be sent
    // first, and the upload itself joins the task.
    addTask(11, { { 11, "screenshot", 60 }, { 12, "screenshot", 90, 0, 2 } });
    auto otherSid = otherUserSid();

    EXPECT_EQ(upload(11, 12, { { 0, png() }, { 1, jpeg() } })["flag"], 1);

    auto app = appOf(11);
    EXPECT_EQ(app["MissionState"], 1);
    EXPECT_EQ(app["Tasks"][0]["State"], 1);
    EXPECT_EQ(app["Tasks"][1]["State"], 3);
    // The other user's step 12 stays at State 1, so the upload changed only the uploader's
    // progress.
    EXPECT_EQ(appOf(11, otherSid)["Tasks"][1]["State"], 1);
    harness.database()->read([](SQLite::Database& connection) {
        // The two pictures are read back in upload position order, and each keeps its own format.
        SQLite::Statement query(connection, "SELECT i.format FROM screenshot_images s JOIN images i ON i.id = s.image_id ORDER BY s.position");
        std::vector<std::string> formats;
        while (query.executeStep())
            formats.push_back(query.getColumn(0).getString());
        EXPECT_EQ(formats, (std::vector<std::string> { "png", "jpeg" }));
    });
}

TEST_F(TaskHallTest, BadUploadsAreRefusedAndStoreNothing)
{
    harness.stop();
    // The limit is just over one PNG, so png() passes while oversized, the same PNG plus 5000
    // bytes, is over it.
    harness.config().parseLimits.maxImageBytes = png().size() + 4096;
    harness.start();
    // Restarting the service drops the earlier session, so the user logs in again.
    sid = harness.login(device)["sid"].get<std::string>();
    addTask(12, { { 11, "screenshot", 60 }, { 12, "screenshot", 90, 0, 2 }, { 13, "install", 10 } });

    auto oversized = png() + std::string(5000, 'x');
    auto gif = std::string("GIF89a") + std::string(100, 'g');
    json plainParams { { "sid", sid }, { "Tid", "12" }, { "Listorder", "11" } };
    struct Case {
        const char* name;
        json reply;
        int code;
    };
    // Each upload is sent while the vector is built, in this order, and the loop only checks the
    // stored replies. The plain request has no multipart body. Step 14 does not exist and step 13
    // is an install step, and both are answered as UnknownTask.
    std::vector<Case> cases {
        { "oversized picture", upload(12, 11, { { 0, oversized } }), code(ErrorCode::BodyTooLarge) },
        { "not a picture", upload(12, 11, { { 0, gif } }), code(ErrorCode::BadUpload) },
        { "no picture", upload(12, 11, {}), code(ErrorCode::BadUpload) },
        { "plain request", harness.postParams("QuenmoorUI", "JoinScreenShotMission", plainParams).json(), code(ErrorCode::BadUpload) },
        { "one of two pictures", upload(12, 12, { { 0, png() } }), code(ErrorCode::BadUpload) },
        { "more than asked", upload(12, 11, { { 0, png() }, { 1, png() } }), code(ErrorCode::BadUpload) },
        { "unknown step", upload(12, 14, { { 0, png() } }), code(ErrorCode::UnknownTask) },
        { "not a screenshot step", upload(12, 13, { { 0, png() } }), code(ErrorCode::UnknownTask) },
        { "unknown task", upload(99, 11, { { 0, png() } }), code(ErrorCode::UnknownTask) },
        { "no session", upload(12, 11, { { 0, png() } }, ""), code(ErrorCode::SessionInvalid) },
    };
    for (const auto& test : cases) {
        EXPECT_EQ(test.reply["flag"], 2) << test.name;
        EXPECT_EQ(test.reply["message"], test.code) << test.name;
    }
    EXPECT_EQ(harness.countRows("images"), 0);
    EXPECT_EQ(harness.countRows("screenshots"), 0);
    // No join either: a refused upload does not join the screenshot task.
    EXPECT_EQ(harness.countRows("task_joins"), 0);
}

TEST_F(TaskHallTest, EveryRequestButTheWallCountNeedsALiveSession)
{
    addTask(1, { { 1, "install", 100 } });
    // Each request is tried without a sid, with a made-up sid and with a null dictionary, and each
    // must answer SessionInvalid.
    std::vector<std::pair<const char*, json>> requests {
        { "SpecalMission", json::object() },
        { "GetApps1", { { "PageNum", "1" } } },
        { "Appdown", { { "Tid", 1 } } },
        { "SetSign", { { "AppId", "1" }, { "Sign", signFor("1", kStartDay) } } },
    };
    for (const auto& [method, params] : requests) {
        EXPECT_EQ(harness.postParams("QuenmoorUI", method, params).json()["message"], code(ErrorCode::SessionInvalid)) << method;
        EXPECT_EQ(call(method, params, "0123456789abcdef0123456789abcdef")["message"], code(ErrorCode::SessionInvalid)) << method;
        EXPECT_EQ(harness.post("QuenmoorUI", method, "PARAM=(null)").json()["message"], code(ErrorCode::SessionInvalid)) << method;
        // A live sid sent outside the PARAM dictionary is malformed, not a session.
        EXPECT_EQ(harness.post("QuenmoorUI", method, "sid=" + sid).json()["message"], code(ErrorCode::MalformedRequest)) << method;
    }
    // Once the whole session lifetime has passed, the fixture's sid is refused too.
    harness.advanceClock(harness.config().sessionLifetimeSeconds);
    for (const auto& [method, params] : requests)
        EXPECT_EQ(call(method, params)["message"], code(ErrorCode::SessionInvalid)) << "expired, " << method;
    // The Appdown attempt never got through, so no join was made.
    EXPECT_EQ(harness.countRows("task_joins"), 0);
}

TEST(TaskHallDemo, DemoDataFillsThreePagesWallsAndFeaturedCards)
{
    ServiceHarness harness;
    harness.start(service::SeedKind::Demo);
    auto sid = harness.login(Device())["sid"].get<std::string>();
    auto call = [&](const std::string& method, json params) {
        params["sid"] = sid;
        return harness.postParams("QuenmoorUI", method, params).json();
    };

    auto special = call("SpecalMission", json::object());
    std::vector<std::string> names;
    for (const auto& wall : special["jf"])
        names.push_back(wall["name"]);
    // The demo seed's enabled walls, in the order the reply lists them.
    EXPECT_EQ(names, (std::vector<std::string> { "有米", "点入", "多盟", "易积分", "力美", "万普", "趣米" }));
    int cards = 0;
    for (const char* flag : { "Ad", "Dc", "Fl", "Qd", "Sd", "Xt" })
        cards += special["body"][flag].get<int>();
    // Adds the six card flags and expects at least three of them to be switched on.
    EXPECT_GE(cards, 3);

    auto first = call("GetApps1", { { "PageNum", "1" } })["body"];
    EXPECT_EQ(first["MaxPage"], 3);
    int screenshotSteps = 0;
    int signIns = 0;
    for (int page = 1; page <= 3; ++page) {
        auto reply = call("GetApps1", { { "PageNum", std::to_string(page) } });
        for (const auto& app : reply["body"]["Apps"]) {
            EXPECT_FALSE(app["AppName"].get<std::string>().empty());
            // rfind at position 0 tests that the icon address starts with "http".
            EXPECT_EQ(app["AppIcon"].get<std::string>().rfind("http", 0), 0u) << app["AppName"];
            EXPECT_FALSE(app["Tasks"].empty()) << app["AppName"];
            for (const auto& step : app["Tasks"]) {
                // Only screenshot steps carry Info1, so the others are skipped. Each screenshot
                // step must bring at least one example picture.
                if (step["Info1"].get<std::string>().empty())
                    continue;
                ++screenshotSteps;
                EXPECT_FALSE(step["Pic"].empty()) << app["AppName"] << " step " << step["Step"];
            }
        }
    }
    harness.database()->read([&](SQLite::Database& connection) {
        // Tasks with a daily sign-in or at least one sign step are counted once each.
        signIns = connection.execAndGet("SELECT COUNT(*) FROM tasks WHERE sign_in_beans > 0 OR id IN "
                                        "(SELECT task_id FROM task_steps WHERE kind = 'sign')").getInt();
    });
    EXPECT_GE(screenshotSteps, 5);
    EXPECT_GE(signIns, 3);
}

TEST(TaskHallMigration, AnOlderDatabaseKeepsItsTasksAndTheirSamplePictures)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "marvik-migration-XXXXXX").string();
    // mkdtemp fills in the X's in place and creates a folder of its own, so parallel runs do not
    // share a database file.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    std::filesystem::path folder = pattern;
    auto file = (folder / "old.db").string();
    {
        SQLite::Database old(file, SQLite::OPEN_READWRITE | SQLite::OPEN_CREATE);
        service::Schema::migrateTo(old, 1);
        old.exec("INSERT INTO tasks (id, kind, title, url_scheme) VALUES (3, 'screenshot', '关注微博', 'weibo://')");
        old.exec("INSERT INTO task_steps (task_id, step_order, kind, description, beans, example_image_url) "
                 "VALUES (3, 11, 'screenshot', '上传关注成功的截图', 80, 'http://ex/weibo.png')");
    }

    auto database = service::Database::open(file);

    // The database records that it opened at version 1 and then migrated to the latest.
    EXPECT_EQ(database->versionAtOpen(), 1);
    EXPECT_EQ(database->schemaVersion(), service::Schema::latestVersion());
    auto app = database->read([](SQLite::Database& connection) {
        std::string text;
        service::JsonWriter writer(text);
        // Reads task 3 through UserTask and writes it as GetApps1 would, then parses it to check
        // what the migration kept.
        auto task = service::UserTask::load(connection, 1, 3, service::CalendarDay::fromNumber(0), 0);
        task->writeReply(writer, service::SiteAddress());
        return json::parse(text);
    });
    EXPECT_EQ(app["Schemes"], "weibo");
    ASSERT_EQ(app["Tasks"].size(), 1u);
    EXPECT_EQ(app["Tasks"][0]["Info1"], "上传关注成功的截图") << "an old screenshot step stays a screenshot step";
    // The old row held only a URL; after migration the example comes back with a 640 by 1136 size.
    EXPECT_EQ(app["Tasks"][0]["Pic"], json({ { { "Width", 640 }, { "Height", 1136 }, { "Url", "http://ex/weibo.png" } } }));
    // Closes the database before the folder is removed.
    database.reset();
    std::filesystem::remove_all(folder);
}

// Uploaded screenshots: decoded whole, of a screen's size, stored re-encoded
// and within the operator's caps.

std::string cutShort(const std::string& bytes)
{
    // Keeps the first half of the bytes, so the picture's header is valid but its data stops
    // midway.
    return bytes.substr(0, bytes.size() / 2);
}

TEST_F(TaskHallTest, ForgedOrMisfitScreenshotsAreRefusedAndStoreNothing)
{
    addTask(20, { { 11, "screenshot", 60 } });
    const std::string script = "<?php system($_GET['c']); ?>";
    struct Case {
        const char* name;
        std::string picture;
        ErrorCode code;
    };
    // Sides that are too large are refused as PictureTooLarge, whether only the header claims them
    // or the picture really has them. A header with no data, a cut-off file, a picture signature
    // followed by script text, or real pixels of a size no screen has are all BadUpload.
    const std::vector<Case> cases {
        { "header-only PNG with huge sides", service_test::TestPictures::pngHeaderOnly(60000, 60000), ErrorCode::PictureTooLarge },
        { "header-only PNG of the screen's size", service_test::TestPictures::pngHeaderOnly(kScreenWidth, kScreenHeight), ErrorCode::BadUpload },
        { "truncated JPEG", cutShort(jpeg()), ErrorCode::BadUpload },
        { "truncated PNG", cutShort(png()), ErrorCode::BadUpload },
        { "PNG signature and a script", std::string("\x89PNG\r\n\x1a\n", 8) + script, ErrorCode::BadUpload },
        { "JPEG signature and a script", std::string("\xFF\xD8\xFF\xE0", 4) + script, ErrorCode::BadUpload },
        { "real PNG smaller than any screen", service_test::TestPictures::png(200, 300), ErrorCode::BadUpload },
        { "real PNG square", service_test::TestPictures::png(1024, 1024), ErrorCode::BadUpload },
        { "real JPEG too tall for a screen", service_test::TestPictures::jpeg(400, 1200), ErrorCode::BadUpload },
        { "real PNG larger than any screen", service_test::TestPictures::png(3000, 2000), ErrorCode::PictureTooLarge },
    };
    for (const auto& test : cases) {
        const auto reply = upload(20, 11, { { 0, test.picture } });
        EXPECT_EQ(reply["flag"], 2) << test.name;
        EXPECT_EQ(reply["message"], code(test.code)) << test.name;
    }
    EXPECT_EQ(harness.countRows("images"), 0);
    EXPECT_EQ(harness.countRows("screenshots"), 0);
}

TEST_F(TaskHallTest, AScreenshotOfAnyScreenIsStoredReEncodedAndReadsBackWithItsPixels)
{
    addTask(21, { { 11, "screenshot", 60 }, { 12, "screenshot", 60 }, { 13, "screenshot", 60 } });
    const auto original = service_test::TestPictures::pattern(kScreenWidth, kScreenHeight);
    // 4096 zero bytes follow a valid PNG of patterned pixels.
    const auto sent = service::PngCodec::encode(original) + std::string(4096, '\0');
    ASSERT_EQ(upload(21, 11, { { 0, sent } })["flag"], 1);
    // Screens larger and turned sideways are accepted as long as their shape and size fit a
    // screen.
    EXPECT_EQ(upload(21, 12, { { 0, service_test::TestPictures::png(2048, 1536) } })["flag"], 1) << "a tablet, sideways";
    EXPECT_EQ(upload(21, 13, { { 0, service_test::TestPictures::jpeg(1170, 2532) } })["flag"], 1) << "a tall phone";

    const auto stored = harness.database()->read([](SQLite::Database& connection) {
        // Ordering by screenshot and taking one row picks the first upload, the patterned one.
        SQLite::Statement query(connection, "SELECT i.bytes FROM screenshot_images s JOIN images i ON i.id = s.image_id "
                                            "ORDER BY s.screenshot_id LIMIT 1");
        query.executeStep();
        return query.getColumn(0).getString();
    });
    // The stored picture is smaller than what was sent and decodes to the same pixels: it was
    // encoded again, not kept as sent, and the trailing bytes are gone.
    EXPECT_LT(stored.size(), sent.size());
    const auto decoded = service::PngCodec::decode(stored, service::PictureIntake::kBounds);
    ASSERT_TRUE(std::holds_alternative<service::DecodedPicture>(decoded));
    EXPECT_EQ(std::get<service::DecodedPicture>(decoded).pixels, original.pixels);
}

TEST_F(TaskHallTest, UploadCapsAnswerWithTheirCodesAndStoreNothing)
{
    struct Case {
        const char* name;
        const char* setting;
        std::int64_t value;
        ErrorCode code;
    };
    // The daily cap of 2 is crossed because one picture is already in and two more are asked for.
    // The storage cap is set to the bytes already stored plus 1, so no new picture fits.
    const std::vector<Case> cases {
        { "the user's pictures of the day", "pictures_per_user_per_day", 2, ErrorCode::UploadQuotaReached },
        { "the storage of all pictures", "picture_storage_bytes", 1, ErrorCode::PictureStorageFull },
    };
    // Each case uses a new task, 30 and then 31, so the earlier case's steps do not get in the
    // way.
    std::int64_t taskId = 30;
    for (const auto& test : cases) {
        addTask(taskId, { { 11, "screenshot", 60 }, { 12, "screenshot", 60, 0, 2 } });
        ASSERT_EQ(upload(taskId, 11, { { 0, png() } })["flag"], 1) << test.name;
        const auto storedBefore = harness.countRows("images");
        // The storage cap needs the current total from image_storage; the daily cap is used as it
        // stands.
        const auto limit = std::string(test.setting) == "picture_storage_bytes"
            ? harness.database()->read([](SQLite::Database& connection) {
                  return connection.execAndGet("SELECT bytes FROM image_storage").getInt64();
              }) + test.value
            : test.value;
        harness.exec("UPDATE settings SET value = '" + std::to_string(limit) + "' WHERE key = '" + test.setting + "'");
        const auto reply = upload(taskId, 12, { { 0, png() }, { 1, jpeg() } });
        EXPECT_EQ(reply["flag"], 2) << test.name;
        EXPECT_EQ(reply["message"], code(test.code)) << test.name;
        // The first of the two pictures would have fitted, but the whole upload is undone, so the
        // image count is unchanged and the step stays at State 1.
        EXPECT_EQ(harness.countRows("images"), storedBefore) << test.name << ": the first picture is rolled back too";
        EXPECT_EQ(appOf(taskId)["Tasks"][1]["State"], 1) << test.name;
        // Raising the cap far above any use lets the same two-picture upload through, so the
        // refusal came only from the cap.
        harness.exec("UPDATE settings SET value = '1000000000000' WHERE key = '" + std::string(test.setting) + "'");
        EXPECT_EQ(upload(taskId, 12, { { 0, png() }, { 1, jpeg() } })["flag"], 1) << test.name;
        ++taskId;
    }
}

}
