// Uploads against the running service whose pictures would cost far more
// to decode than their bytes: PNGs full of compressed text chunks are
// refused while another user's photo is served; a request that its method refuses anyway
// (an unknown task or activity, the avatar's rules, the picture quota, no
// show chance) is refused before any of its pictures is decoded. A picture
// that does not decode stands for any costly one: were it decoded, the reply
// would be the bad upload's.

#include "ServiceHarness.h"
#include "TestPictures.h"
#include "http/ErrorCode.h"
#include "support/PngTextChunks.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace {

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

int code(ErrorCode error)
{
    return static_cast<int>(error);
}

class UploadBudgetTest : public ::testing::Test {
protected:
    void SetUp() override
    {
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
