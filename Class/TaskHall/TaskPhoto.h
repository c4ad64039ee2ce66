#pragma once

#include "Foundation/Value.h"

#include <memory>
#include <string>

// A screenshot step of an app task, as the task hall hands it to the upload
// screen: the task's text, the app task's id and store address, the step's
// beans, its sample pictures, its number, whether it asks for a store
// review, how many screenshots it wants and its tip line. The task hall
// fills it from the app task and the step dictionary:
//
//   missionDes  step "Info1"     appId    app task "AppId"   commentUrl app task "AppUrl"
//   gold        step "GiftBean"  imageAry step "Pic"         step       step "Step"
//   isPl        step "Is_pl"     imgCount step "Pic_num"     tipString  step "Info2"
//
// reading the integers with kit::Value::intValue() (a number or a text of
// digits). The sample list holds dictionaries with "Width", "Height" (pixels)
// and "Url". The tip may be nothing (a missing "Info2"). A plain value kept
// by the upload screen for its whole life.
class TaskPhoto {
public:
    static std::shared_ptr<TaskPhoto> initWithMissionDes(std::string missionDes, int appId, std::string commentUrl,
                                                         int gold, kit::Value imageAry, int step, int isAppStorePL,
                                                         int imgs, kit::Value tip);

    TaskPhoto(std::string missionDes, int appId, std::string commentUrl, int gold, kit::Value imageAry, int step,
              int isAppStorePL, int imgs, kit::Value tip);

    const std::string& taskPhoto_missionDes() const { return missionDes_; }
    int taskPhoto_appId() const { return appId_; }
    const std::string& taskPhoto_commentUrl() const { return commentUrl_; }
    int taskPhoto_gold() const { return gold_; }
    // A list of sample dictionaries; empty when the step gave no list.
    const kit::Value& taskPhoto_imageAry() const { return imageAry_; }
    int taskPhoto_step() const { return step_; }
    int taskPhoto_isPl() const { return isPl_; }
    int taskPhoto_imgCount() const { return imgCount_; }
    // A text, or nothing.
    const kit::Value& taskPhoto_tipString() const { return tipString_; }

private:
    std::string missionDes_;
    int appId_;
    std::string commentUrl_;
    int gold_;
    kit::Value imageAry_;
    int step_;
    int isPl_;
    int imgCount_;
    kit::Value tipString_;
};
