// Uploads against the running service whose pictures would cost far more
// to decode than their bytes: PNGs full of compressed text chunks, or whose
// data carries gigabytes after their rows, are refused while another user's
// photo is served; pictures that their header refuses (a screenshot's
// shape, a photo's side), sent in loops by eight users of one address, are
// refused every time without taking a place of the users' pictures of the
// day, and leave another address's photo served promptly; so do pictures
// that decode and are then refused, which take a place each, so that the
// day's quota ends their loops; a request that its method refuses anyway
// (an unknown task or activity, the avatar's rules, the picture quota, no
// show chance, a picture's header) is refused before any of its pictures is
// decoded. A picture that does not decode stands for any costly one: were it
// decoded, the reply would be the bad upload's. The service runs in real
// time; the bounds on time are generous beside what the refusals cost (a
// few milliseconds), and far below what decoding the pictures costs.

#include "LoggedInTest.h"
#include "RawClient.h"
#include "TestPictures.h"
#include "domain/CommunityPhotos.h"
#include "http/ErrorCode.h"
#include "store/ImageStore.h"
#include "support/PngData.h"
#include "support/PngTextChunks.h"
#include "support/ProgressiveJpeg.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <functional>
#include <future>
#include <iterator>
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
using service_test::LoggedInTest;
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
// while data bombs are refused: a safety bound that a loaded machine keeps
// under the sanitizers, far below the 12 s a bomb held its picture thread
// while its data was inflated whole.
constexpr auto kPhotoBeside = 5s;
// How soon a request of two data bombs must be answered once it has been
// sent, another one beside it: a safety bound that a loaded machine keeps
// (its 8 MB read, under the sanitizers, is not the decoders' work), far
// below the 24 s such a request took while its data was inflated whole.
// How much of the data is inflated is counted in PngChunkBudgetTests.
constexpr auto kBombAnswered = 10s;
constexpr int kLoops = 8;
// The looping users' address and the other user's, in two /24s.
constexpr const char* kLoopingAddress = "127.0.2.1";
constexpr const char* kOtherUsersAddress = "127.0.1.1";
// Photos of the other user timed beside loops of refused pictures, and the
// median they must keep.
constexpr int kPhotosForMedian = 7;
constexpr auto kPhotoMedianBesideLoops = 1s;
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

class UploadBudgetTest : public LoggedInTest {
protected:
    void SetUp() override
    {
        // These cases measure what pictures cost; the rate of a user's texts
        // would refuse their loops of comments before any picture is looked at.
        harness.config().communityTextsPerMinute = std::numeric_limits<std::size_t>::max();
        startLoggedIn(service::SeedKind::Demo);
        otherSid = logInAnother("shared-other")["sid"].get<std::string>();
        harness.exec("INSERT INTO tasks (id, kind, title, url_scheme) VALUES (" + std::to_string(kTaskId)
            + ", 'app', '截图任务', 'budget://')");
        for (const auto& [step, pictures] : { std::pair { kOnePictureStep, 1 }, std::pair { kThreePictureStep, 3 } })
            harness.exec("INSERT INTO task_steps (task_id, step_order, kind, description, beans, picture_count) VALUES ("
                + std::to_string(kTaskId) + ", " + std::to_string(step) + ", 'screenshot', '截图', 10, "
                + std::to_string(pictures) + ")");
    }

    // An upload as the client sends it (LoggedInTest::upload) from a client
    // address of the test's choice; an empty document when no reply came.
    json uploadFrom(const std::string& address, const std::string& module, const std::string& method, json params,
        const Pictures& pictures, const std::string& asSid) const
    {
        params["sid"] = asSid;
        service_test::RawClient client(harness.port(), address);
        client.send(uploadRequest(module, method, params, pictures));
        const auto replies = service_test::repliesIn(client.receiveAll());
        return replies.empty() ? json::object() : replies.front().json();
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
            const json params { { "AId", kActivityId }, { "Content", "好活动" } };
            const auto reply = uploadFrom(kOtherUsersAddress, "ActivityUI", "PostCommit", params, { { 0, kPhoto } }, otherSid);
            return reply.is_discarded() ? json::object() : reply;
        });
    }
    // The other user's photos, one after another, each served; whether
    // their median time kept to its bound.
    ::testing::AssertionResult photosBesideKeepTheirMedian() const
    {
        std::vector<std::chrono::steady_clock::duration> took;
        for (int photo = 0; photo < kPhotosForMedian; ++photo) {
            const auto timedPhoto = photoBeside();
            EXPECT_EQ(timedPhoto.reply.value("flag", 0), 1) << timedPhoto.reply.dump();
            took.push_back(timedPhoto.took);
        }
        const auto median = took.begin() + kPhotosForMedian / 2;
        std::nth_element(took.begin(), median, took.end());
        if (*median <= kPhotoMedianBesideLoops)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << "the photo's median " << std::chrono::duration_cast<std::chrono::milliseconds>(*median).count() << " ms";
    }
    // Each of `sids` sends what `send` sends as soon as its last is
    // answered, at least `leastEach` times and for as long as `beside`
    // runs, which starts once each has been answered once; every reply
    // passes `check`.
    void loopWhile(const std::vector<std::string>& sids, int leastEach, const std::function<json(const std::string&)>& send,
        const std::function<void(const json&)>& check, const std::function<void()>& beside) const
    {
        std::atomic<bool> done { false };
        std::latch eachAnswered { static_cast<std::ptrdiff_t>(sids.size()) };
        std::vector<std::thread> loops;
        for (const auto& loopSid : sids) {
            loops.emplace_back([&, loopSid] {
                int sent = 0;
                do {
                    check(send(loopSid));
                    if (++sent == 1)
                        eachAnswered.count_down();
                } while (!done || sent < leastEach);
            });
        }
        eachAnswered.wait();
        beside();
        done = true;
        for (auto& loop : loops)
            loop.join();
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
            sids.push_back(logInAnother("shared-loop-" + std::to_string(index))["sid"].get<std::string>());
        }
        return sids;
    }

    // About 10 KB.
    const std::string kPhoto = TestPictures::jpeg(480, 360);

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
    // The other user's photos fit in a day's pictures, and each looping
    // user sends more requests than that: were the pictures decoded before
    // they were refused, their places would use up the day's, and the
    // loops would meet the quota's refusal instead of the header's.
    constexpr int kDayQuota = kPhotosForMedian * static_cast<int>(std::size(cases));
    harness.admin().setSetting("pictures_per_user_per_day", std::to_string(kDayQuota));
    const auto loopSids = loggedInUsers(kLoops);
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        for (const auto& picture : row.pictures)
            ASSERT_LE(picture.second.size(), row.mostBytes);
        loopWhile(
            loopSids, kDayQuota + 1,
            [&](const std::string& loopSid) {
                return uploadFrom(kLoopingAddress, row.module, row.method, row.params, row.pictures, loopSid);
            },
            [&](const json& reply) { EXPECT_EQ(reply.value("message", 0), code(row.refusal)) << reply.dump(); },
            [&] { EXPECT_TRUE(photosBesideKeepTheirMedian()); });
    }
}

TEST_F(UploadBudgetTest, LoopsOfPicturesRefusedAfterDecodingLeaveAnotherAddresssPhotoServed)
{
    // Each about 1.2 KB: the first decodes whole and is encoded again, the
    // second ends in stray bytes, met after a fifth of a second of decoding
    // or more; so each request is refused after decoding both.
    const auto whole = progressiveJpeg(
        2048, 2048, service::JpegCodec::kDefaultMostScans, JpegSamples::Grey, JpegEntropyCoding::Arithmetic);
    const auto strayEnded = TestPictures::strayEndedJpeg(2048, 2048);
    const json params { { "AId", kActivityId }, { "Content", "好活动" } };
    loopWhile(
        loggedInUsers(kLoops), 1,
        [&](const std::string& loopSid) {
            return uploadFrom(kLoopingAddress, "ActivityUI", "PostCommit", params, { { 0, whole }, { 1, strayEnded } }, loopSid);
        },
        [](const json& reply) {
            const auto message = reply.value("message", 0);
            EXPECT_TRUE(message == code(ErrorCode::BadUpload) || message == code(ErrorCode::UploadQuotaReached)) << reply.dump();
        },
        [&] { EXPECT_TRUE(photosBesideKeepTheirMedian()); });
}

TEST_F(UploadBudgetTest, APictureRefusedAfterDecodingTakesAPlaceOfTheDaysPictures)
{
    const auto screen = TestPictures::png(640, 1136);
    const auto cutRows = pngWithData({ .width = 640, .height = 1136 }, { .rowBytesMissing = 1 });
    const auto strayEndedPhoto = TestPictures::strayEndedJpeg(256, 256);
    const struct {
        const char* name;
        std::function<json(const std::string& sid)> send;
        // The pictures each request has decoded.
        int decoded;
    } cases[] = {
        { "a photo comment whose photo ends in stray bytes",
            [&](const std::string& asSid) { return comment(kActivityId, { { 0, strayEndedPhoto } }, asSid); },
            1 },
        { "three screenshots, the last one's rows cut",
            [&](const std::string& asSid) {
                return upload("QuenmoorUI", "JoinScreenShotMission",
                    { { "Tid", std::to_string(kTaskId) }, { "Listorder", std::to_string(kThreePictureStep) } },
                    { { 0, screen }, { 1, screen }, { 2, cutRows } }, asSid);
            },
            3 },
    };
    const auto images = harness.countRows("images");
    const auto users = loggedInUsers(static_cast<int>(std::size(cases)));
    for (std::size_t index = 0; index < std::size(cases); ++index) {
        const auto& row = cases[index];
        SCOPED_TRACE(row.name);
        const auto requests = service::ImageStore::kDefaultPicturesPerUserPerDay / row.decoded;
        for (int request = 0; request < requests; ++request)
            ASSERT_EQ(row.send(users[index]).value("message", 0), code(ErrorCode::BadUpload)) << "request " << request;
        EXPECT_EQ(row.send(users[index]).value("message", 0), code(ErrorCode::UploadQuotaReached));
    }
    EXPECT_EQ(harness.countRows("images"), images);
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
