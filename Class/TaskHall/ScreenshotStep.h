#pragma once

#include "Foundation/Value.h"
#include "TaskHall/TaskPhoto.h"

#include <memory>
#include <string>

// A screenshot step of an app task: a step dictionary whose "Info1" (the
// screenshot task's text) is not empty. Tapped while it is to do (state 1),
// it goes to the upload screen as a TaskPhoto, unless no step of its task is
// done yet, when a toast asks the user to do the first task first; once the
// upload is accepted the step is shown as under review (state 3). Plain
// values; any thread.
class ScreenshotStep {
public:
    static constexpr int kToDoState = 1;
    static constexpr int kUnderReviewState = 3;
    static constexpr const char* kFirstTaskFirstTip = "请先完成首个任务再参与截图任务";
    static constexpr const char* kTipImageName = "laba.png";

    static bool isScreenshotStep(const kit::Value& step);
    // Whether tapping the step hands it over (a screenshot step to do).
    static bool isReadyForUpload(const kit::Value& step);

    // The step for the upload screen, with the task's id and store address.
    static std::shared_ptr<TaskPhoto> taskPhotoFor(const kit::Value& step, int appId, const std::string& appUrl);

    // A copy of the step in the state "under review".
    static kit::Value underReview(const kit::Value& step);
};
