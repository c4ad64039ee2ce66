// Uploads against the running service whose pictures would cost far more
// to decode than their bytes: PNGs full of compressed text chunks, or whose
// data carries gigabytes after their rows, are refused while another user's
// photo is served; pictures that their header refuses (a screenshot's
// shape, a photo's side), sent in loops by eight users, leave another
// user's photo served promptly; a request that its method refuses anyway (an
// unknown task or activity, the avatar's rules, the picture quota, no show
// chance, a picture's header) is refused before any of its pictures is
// decoded. A picture that does not decode stands for any costly one: were it
// decoded, the reply would be the bad upload's. The service runs in real
// time; the bounds on time are generous beside what the refusals cost (a
// few milliseconds), and far below what decoding the pictures costs.

#include "RawClient.h"
#include "ServiceHarness.h"
#include "TestPictures.h"
#include "domain/CommunityPhotos.h"
#include "http/ErrorCode.h"
#include "support/PngData.h"
#include "support/PngTextChunks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <latch>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;
using nlohmann::json;
using service::ErrorCode;
using service_test::Device;
using service_test::ServiceHarness;
using service_test::TestPictures;
using Pictures = std::vector<std::pair<int, std::string>>;

// The bombs: a hundred text chunks, each inflating to just under libpng's
// own cap on an ancillary chunk (790 MB a picture).
constexpr std::size_t kBombTexts = 100;
constexpr std::size_t kTextBytes = 7'900'000;
constexpr std::int64_t kTaskId = 40;
constexpr int kOnePictureStep = 11;
constexpr int kThreePictureStep = 12;
// The demo's first daily activity.
const std::string kActivityId = "12";
// What a data bomb's one stream inflates to after its rows: 3.7 GiB in
// under 4 MiB, a picture's most bytes.
constexpr std::uint64_t kDataBombZeros = 3788ULL * 1024 * 1024;
// Another user's photo comment, about 10 KB, and how soon it must be served
// while bombs are refused or loops of refused pictures run.
constexpr auto kPhotoBeside = 1500ms;
constexpr auto kPhotoBesideLoops = 1s;
// How soon a request of two data bombs must be answered once it has been
// sent (its 8 MB read, under the sanitizers, is not the decoders' work),
// another one beside it.
constexpr auto kBombAnswered = 3s;
constexpr int kLoops = 8;
constexpr int kPhotosTimed = 3;
// Within the user's pictures of a day.
constexpr int kMostPhotosBesideBombs = 10;

struct Timed {
    json reply;
    std::chrono::steady_clock::duration took {};
};

struct Answer {
    std::vector<service_test::HttpReply> replies;
    std::chrono::steady_clock::duration took {};
};

// The bytes of an upload as the client sends it.
std::string uploadRequest(const std::string& module, const std::string& method, const json& params, const Pictures& pictures)
{
    const auto body = service_test::clientUploadBody(params.dump(), params.dump(), pictures);
    return "POST /index.php?d=api2&c=" + module + "&m=" + method + "&IOS=ios HTTP/1.1\r\nHost: 127.0.0.1\r\n"
        + "Connection: close\r\nContent-Type: " + service_test::kClientUploadType
        + "\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body;
}

template<typename Send>
Timed timed(const Send& send)
{
    const auto started = std::chrono::steady_clock::now();
    auto reply = send();
    return { std::move(reply), std::chrono::steady_clock::now() - started };
}

int code(ErrorCode error)
{
    return static_cast<int>(error);
}

class UploadBudgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These cases measure what pictures cost; the rate of a user's texts
        // would refuse their loops of comments before any picture is looked at.
        harness.config().communityTextsPerMinute = std::numeric_limits<std::size_t>::max();
        harness.start(service::SeedKind::Demo);
        sid = harness.login(Device {})["sid"].get<std::string>();
        Device other;
        other.sharedId = "shared-other";
        otherSid = harness.login(other)["sid"].get<std::string>();
        harness.exec("INSERT INTO tasks (id, kind, title, url_scheme) VALUES (" + std::to_string(kTaskId)
            + ", 'app', '截图任务', 'budget://')");
        for (const auto& [step, pictures] : { std::pair { kOnePictureStep, 1 }, std::pair { kThreePictureStep, 3 } })
            harness.exec("INSERT INTO task_steps (task_id, step_order, kind, description, beans, picture_count) VALUES ("
                + std::to_string(kTaskId) + ", " + std::to_string(step) + ", 'screenshot', '截图', 10, "
                + std::to_string(pictures) + ")");
    }

    json upload(const std::string& module, const std::string& method, json params, const Pictures& pictures,
        const std::string& asSid)
    {
        params["sid"] = asSid;
        const auto body = service_test::clientUploadBody(params.dump(), params.dump(), pictures);
        return harness.post(module, method, body, service_test::kClientUploadType).json();
    }
    json screenshots(std::int64_t task, int step, const Pictures& pictures)
    {
        return upload("QuenmoorUI", "JoinScreenShotMission", { { "Tid", std::to_string(task) }, { "Listorder", std::to_string(step) } },
            pictures, sid);
    }
    json avatar(const Pictures& pictures) { return upload("MyCenterUI", "ChangePic", json::object(), pictures, sid); }
    json comment(const std::string& activity, const Pictures& pictures, const std::string& asSid)
    {
        return upload("ActivityUI", "PostCommit", { { "AId", activity }, { "Content", "好活动" } }, pictures, asSid);
    }
    // The other user's photo comment, timed; an empty document when no
    // reply came.
    Timed photoBeside() const
    {
        return timed([this] {
            json params { { "sid", otherSid }, { "AId", kActivityId }, { "Content", "好活动" } };
            const auto body = service_test::clientUploadBody(params.dump(), params.dump(), { { 0, kPhoto } });
            const auto reply = harness.post("ActivityUI", "PostCommit", body, service_test::kClientUploadType).json();
            return reply.is_discarded() ? json::object() : reply;
        });
    }
    // An upload sent on a connection of its own; its reply, timed from the
    // moment the last of it was sent.
    Answer answerTo(const std::string& request) const
    {
        service_test::RawClient client(harness.port());
        client.send(request);
        const auto sent = std::chrono::steady_clock::now();
        auto replies = service_test::repliesIn(client.receiveAll());
        return { std::move(replies), std::chrono::steady_clock::now() - sent };
    }
    std::vector<std::string> loggedInUsers(int count) const
    {
        std::vector<std::string> sids;
        for (int index = 0; index < count; ++index) {
            Device device;
            device.sharedId = "shared-loop-" + std::to_string(index);
            sids.push_back(harness.login(device)["sid"].get<std::string>());
        }
        return sids;
    }

    // About 10 KB.
    const std::string kPhoto = TestPictures::jpeg(480, 360);

    ServiceHarness harness;
    std::string sid;
    std::string otherSid;
};

TEST_F(UploadBudgetTest, TextChunkBombsAreRefusedWhileAnotherUsersPhotoIsServed)
{
    const auto screen = TestPictures::png(640, 1136);
    const auto zTxtBomb = pngWithTexts(screen, PngTextKind::Compressed, kBombTexts, kTextBytes);
    const auto iTxtBomb = pngWithTexts(screen, PngTextKind::International, kBombTexts, kTextBytes);
    const struct {
        const char* name;
        json reply;
    } cases[] = {
        { "a zTXt bomb as a screenshot", screenshots(kTaskId, kOnePictureStep, { { 0, zTxtBomb } }) },
        { "an iTXt bomb as a screenshot", screenshots(kTaskId, kOnePictureStep, { { 0, iTxtBomb } }) },
        { "three bombs in one request", screenshots(kTaskId, kThreePictureStep, { { 0, zTxtBomb }, { 1, iTxtBomb }, { 2, zTxtBomb } }) },
        { "a bomb as the avatar", avatar({ { 0, zTxtBomb } }) },
        { "a bomb as a photo comment", comment(kActivityId, { { 0, iTxtBomb } }, sid) },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.reply.value("flag", 0), 2) << row.reply.dump();
        EXPECT_EQ(row.reply.value("message", 0), code(ErrorCode::BadUpload));
    }
    EXPECT_EQ(harness.countRows("screenshots"), 0);

    const auto photo = comment(kActivityId, { { 0, TestPictures::jpeg(100, 100) } }, otherSid);
    EXPECT_EQ(photo.value("flag", 0), 1) << photo.dump();
}

TEST_F(UploadBudgetTest, DataBombsAreAnsweredAtOnceWhileAnotherUsersPhotoIsServed)
{
    // Pictures whose one data stream carries gigabytes of zeros after their
    // rows: a screen's, refused as its data passes what its header needs,
    // and a square, whose shape no screenshot has.
    const struct {
        const char* name;
        PngLayout layout;
    } bombs[] = {
        { "a screen's picture", { .width = 640, .height = 1136 } },
        { "a square picture", { .width = 640, .height = 640 } },
    };
    const json params { { "sid", sid }, { "Tid", std::to_string(kTaskId) }, { "Listorder", std::to_string(kThreePictureStep) } };
    for (const auto& bomb : bombs) {
        SCOPED_TRACE(bomb.name);
        const auto bytes = pngWithData(bomb.layout, { .trailingZeros = kDataBombZeros });
        ASSERT_LT(bytes.size(), 4u * 1024 * 1024);
        const auto request = uploadRequest("QuenmoorUI", "JoinScreenShotMission", params, { { 0, bytes }, { 1, bytes } });
        std::vector<std::future<Answer>> answers;
        for (int sender = 0; sender < 2; ++sender)
            answers.push_back(std::async(std::launch::async, [this, &request] { return answerTo(request); }));

        // Photos one after another for as long as a bomb is unanswered: one
        // at least, the later ones queued behind the bombs should they hold
        // the picture threads.
        const auto answered = [&answers] {
            return std::all_of(answers.begin(), answers.end(),
                [](const auto& answer) { return answer.wait_for(0s) == std::future_status::ready; });
        };
        int photos = 0;
        do {
            const auto photo = photoBeside();
            EXPECT_EQ(photo.reply.value("flag", 0), 1) << photo.reply.dump();
            EXPECT_LT(photo.took, kPhotoBeside) << "photo " << photos;
        } while (++photos < kMostPhotosBesideBombs && !answered());

        for (auto& answer : answers) {
            const auto [replies, took] = answer.get();
            ASSERT_EQ(replies.size(), 1u);
            EXPECT_EQ(replies[0].json().value("message", 0), code(ErrorCode::BadUpload)) << replies[0].body;
            EXPECT_LT(took, kBombAnswered);
        }
    }
    EXPECT_EQ(harness.countRows("screenshots"), 0);
}

TEST_F(UploadBudgetTest, LoopsOfPicturesTheirHeaderRefusesLeaveAnotherUsersPhotoServed)
{
    const auto blankSquare = TestPictures::blankPng(2340, 2340);
    const struct {
        const char* name;
        std::string module;
        std::string method;
        json params;
        Pictures pictures;
        // What the upload takes of a picture's bytes: each arrives within
        // it, so that only its header can refuse it.
        std::size_t mostBytes;
        ErrorCode refusal;
    } cases[] = {
        { "square screenshots", "QuenmoorUI", "JoinScreenShotMission",
            { { "Tid", std::to_string(kTaskId) }, { "Listorder", std::to_string(kThreePictureStep) } },
            { { 0, blankSquare }, { 1, blankSquare } }, harness.config().parseLimits.maxImageBytes, ErrorCode::BadUpload },
        { "a progressive photo taller than a photo's side", "ActivityUI", "PostCommit",
            { { "AId", kActivityId }, { "Content", "好活动" } },
            { { 0, TestPictures::scanBombJpeg(2048, 2732, service::JpegCodec::kDefaultMostScans) } },
            service::CommunityPhotos::kMostBytes, ErrorCode::PictureTooLarge },
    };
    const auto loopSids = loggedInUsers(kLoops);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        for (const auto& picture : row.pictures)
            ASSERT_LE(picture.second.size(), row.mostBytes);
        std::atomic<bool> done { false };
        std::latch eachAnswered { kLoops };
        std::vector<std::thread> loops;
        for (const auto& loopSid : loopSids) {
            loops.emplace_back([&, loopSid] {
                bool first = true;
                do {
                    const auto reply = upload(row.module, row.method, row.params, row.pictures, loopSid);
                    EXPECT_EQ(reply.value("message", 0), code(row.refusal)) << reply.dump();
                    if (std::exchange(first, false))
                        eachAnswered.count_down();
                } while (!done);
            });
        }
        eachAnswered.wait();

        for (int photo = 0; photo < kPhotosTimed; ++photo) {
            const auto timedPhoto = photoBeside();
            EXPECT_EQ(timedPhoto.reply.value("flag", 0), 1) << timedPhoto.reply.dump();
            EXPECT_LT(timedPhoto.took, kPhotoBesideLoops) << "photo " << photo;
        }
        done = true;
        for (auto& loop : loops)
            loop.join();
    }
}

TEST_F(UploadBudgetTest, ARequestRefusedAnywayDecodesNone)
{
    const auto cutPng = TestPictures::png(640, 1136).substr(0, 2000);
    // A JPEG of more than a photo's bytes that does not decode.
    const auto largeCutJpeg = TestPictures::jpeg(64, 64).substr(0, 600) + std::string(1024 * 1024, '\x11');
    const auto cutJpeg = TestPictures::jpeg(64, 64).substr(0, 600);
    const struct {
        const char* name;
        std::function<json()> send;
        ErrorCode refusal;
    } cases[] = {
        { "an unknown task", [&] { return screenshots(99, kOnePictureStep, { { 0, cutPng } }); }, ErrorCode::UnknownTask },
        { "an avatar beyond a photo's bytes", [&] { return avatar({ { 0, largeCutJpeg } }); }, ErrorCode::PictureTooLarge },
        { "a comment on an unknown activity", [&] { return comment("9999", { { 0, cutJpeg } }, sid); }, ErrorCode::UnknownActivity },
        { "a show-off post without a show chance",
            [&] { return upload("ActivityUI", "PostShowOrder", { { "Content", "晒单" } }, { { 0, cutJpeg } }, sid); },
            ErrorCode::NoShowChance },
        { "a photo whose header claims more than a photo's side",
            [&] { return comment(kActivityId, { { 0, TestPictures::jpegClaiming(2048, 2732) } }, sid); },
            ErrorCode::PictureTooLarge },
        { "a screenshot whose second picture claims more pixels than any screen",
            [&] { return screenshots(kTaskId, kThreePictureStep, { { 0, cutPng }, { 1, TestPictures::pngHeaderOnly(60000, 60000) } }); },
            ErrorCode::PictureTooLarge },
        { "a screenshot past the day's pictures", [&] {
             harness.admin().setSetting("pictures_per_user_per_day", "0");
             return screenshots(kTaskId, kOnePictureStep, { { 0, cutPng } });
         },
            ErrorCode::UploadQuotaReached },
        { "a question past the day's pictures",
            [&] { return upload("MyCenterUI", "SubmitQuestion", { { "Opinion", "问题" } }, { { 0, cutJpeg } }, sid); },
            ErrorCode::UploadQuotaReached },
    };
    const auto images = harness.countRows("images");
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        const auto reply = row.send();
        EXPECT_EQ(reply.value("flag", 0), 2) << reply.dump();
        EXPECT_EQ(reply.value("message", 0), code(row.refusal));
    }
    EXPECT_EQ(harness.countRows("images"), images);
}

TEST_F(UploadBudgetTest, ARepeatOfAnAnsweredUploadGetsItsFirstReplyPastTheQuota)
{
    harness.admin().setSetting("pictures_per_user_per_day", "1");
    const json params { { "Tid", std::to_string(kTaskId) }, { "Listorder", std::to_string(kOnePictureStep) }, { "RequestToken", "t-1" } };
    const Pictures picture { { 0, TestPictures::png(640, 1136) } };
    const auto first = upload("QuenmoorUI", "JoinScreenShotMission", params, picture, sid);
    ASSERT_EQ(first.value("flag", 0), 1) << first.dump();
    EXPECT_EQ(upload("QuenmoorUI", "JoinScreenShotMission", params, picture, sid), first);
    const auto cut = TestPictures::png(640, 1136).substr(0, 2000);
    EXPECT_EQ(screenshots(kTaskId, kThreePictureStep, { { 0, cut }, { 1, cut } }).value("message", 0),
        code(ErrorCode::UploadQuotaReached));
}

}
