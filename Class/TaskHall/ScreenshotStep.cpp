/*
 * Reads one task step's dictionary: a step with a non-empty "Info1" is a screenshot step, ready
 * for upload when its "State" is the to-do state. taskPhotoFor builds the upload model from the
 * step's fields. underReview returns a copy with the review state, leaving the caller's step
 * untouched.
 */
#include "TaskHall/ScreenshotStep.h"

#include "LB_Utilities/IsEmply.h"

bool ScreenshotStep::isScreenshotStep(const kit::Value& step)
{
    return !IsEmply::isEmply(step["Info1"]);
}

bool ScreenshotStep::isReadyForUpload(const kit::Value& step)
{
    return isScreenshotStep(step) && step["State"].intValue() == kToDoState;
}

std::shared_ptr<TaskPhoto> ScreenshotStep::taskPhotoFor(const kit::Value& step, int appId, const std::string& appUrl)
{
    return TaskPhoto::initWithMissionDes(step["Info1"].stringValue(), appId, appUrl, step["GiftBean"].intValue(),
                                         step["Pic"], step["Step"].intValue(), step["Is_pl"].intValue(),
                                         step["Pic_num"].intValue(), step["Info2"]);
}

kit::Value ScreenshotStep::underReview(const kit::Value& step)
{
    kit::Value copy = step;
    copy.set("State", kUnderReviewState);
    return copy;
}
