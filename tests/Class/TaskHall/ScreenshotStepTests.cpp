/*
 * Tests the helpers that decide whether a task step is a screenshot step waiting for upload, turn
 * such a step into the upload screen's data, and mark a step as under review. screenshotStep
 * builds a step dictionary in the shape the service sends, varying only State and Info1. Several
 * fields arrive as strings, so the tests also check that they come out as numbers.
 */
#include "TaskHall/ScreenshotStep.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

kit::Value screenshotStep(kit::Value state, kit::Value info1)
{
    kit::Value picture = kit::Value::dictionary();
    picture.set("Width", 640);
    picture.set("Height", 1136);
    picture.set("Url", "http://img.example.com/sample.png");
    kit::Value pictures = kit::Value::list();
    pictures.append(picture);

    kit::Value step = kit::Value::dictionary();
    // Step, GiftBean and Pic_num are strings here; the upload data must expose them as 12, 200 and
    // 2.
    step.set("Step", "12");
    step.set("State", std::move(state));
    step.set("GiftBean", "200");
    step.set("Info", "评论并截图");
    step.set("Info1", std::move(info1));
    step.set("Info2", "截图须包含评论内容");
    step.set("Pic", pictures);
    step.set("Pic_num", "2");
    step.set("Is_pl", 1);
    return step;
}

TEST(ScreenshotStepTest, OnlyAScreenshotStepToDoIsHandedOver)
{
    struct Case {
        kit::Value state;
        kit::Value info1;
        bool ready;
    };
    // A step is ready only when State is 1, as a number or a string, and Info1 is a non-empty
    // text; states 2 and 3 are not ready, and neither are an empty, null or missing Info1.
    const std::vector<Case> cases{
        {1, "上传评论截图", true},   {"1", "上传评论截图", true}, {2, "上传评论截图", false},
        {3, "上传评论截图", false},  {1, "", false},             {1, kit::Value::null(), false},
        {1, kit::Value(), false},
    };
    for (const Case& row : cases) {
        EXPECT_EQ(ScreenshotStep::isReadyForUpload(screenshotStep(row.state, row.info1)), row.ready)
            << row.state.description() << " " << row.info1.description();
    }
}

TEST(ScreenshotStepTest, TheUploadScreenGetsTheStepWithTheTasksIdAndAddress)
{
    const kit::Value step = screenshotStep(1, "上传评论截图");
    // The task id and the comment address come from the caller, not from the step.
    const auto photo = ScreenshotStep::taskPhotoFor(step, 4711, "https://itunes.apple.com/cn/app/task/id4711");

    EXPECT_EQ(photo->taskPhoto_missionDes(), "上传评论截图");
    EXPECT_EQ(photo->taskPhoto_appId(), 4711);
    EXPECT_EQ(photo->taskPhoto_commentUrl(), "https://itunes.apple.com/cn/app/task/id4711");
    EXPECT_EQ(photo->taskPhoto_gold(), 200);
    // The picture list is passed through unchanged.
    EXPECT_EQ(photo->taskPhoto_imageAry(), step["Pic"]);
    EXPECT_EQ(photo->taskPhoto_step(), 12);
    EXPECT_EQ(photo->taskPhoto_isPl(), 1);
    EXPECT_EQ(photo->taskPhoto_imgCount(), 2);
    EXPECT_EQ(photo->taskPhoto_tipString(), kit::Value("截图须包含评论内容"));
}

TEST(ScreenshotStepTest, UnderReviewIsACopyInStateThree)
{
    const kit::Value step = screenshotStep("1", "上传评论截图");
    const kit::Value reviewed = ScreenshotStep::underReview(step);
    // The copy's State becomes the number 3, while the original keeps the string "1".
    EXPECT_EQ(reviewed["State"], kit::Value(3));
    EXPECT_EQ(step["State"], kit::Value("1"));
    // With State put back, the copy equals the step, so no other field was changed.
    kit::Value rest = reviewed;
    rest.set("State", "1");
    EXPECT_EQ(rest, step);
}

}
