#pragma once

#include "Foundation/Value.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// One app task of the task hall: a promoted application that the user
// installs and opens, its steps, its two tracking addresses and its daily
// sign-in. It is built from one dictionary of the app-task reply's "Apps"
// list and holds values only; it makes no request.
//
// Reading the dictionary: an integer field takes the key's integer reading
// (a number or a text of digits alike; 0 when the key is absent, null or not
// a number); a text field takes the key's text (ReplyText: a number gives its
// digits; absent, null or a container give nothing).
//
// Building a group records its application's sign-in state in the shared
// settings store, under keys formed from its URL scheme `schemes`: "APP" +
// scheme + "_Status" becomes -1 when the task has no sign-in (`signIn` 0 or
// less), else `signInState`; when today's sign-in is done (`signInState` 1)
// the seconds counted toward it, "APP_" + scheme, are removed. The record is
// rewritten at every load, so it follows the last reply. A group without a
// scheme records nothing: such an application can be neither opened nor
// timed, and scheme-less tasks must not share one record.
//
// Groups are built on the task hall's background queue; the settings store
// is safe to write from any thread. Once its steps are appended a group is
// changed only on the main thread.
class GameGroup {
public:
    // The sign-in status recorded for a task without a sign-in; otherwise
    // the record is `signInState`.
    static constexpr int kNoSignInStatus = -1;
    static constexpr int kSignInOpen = 0;
    static constexpr int kSignInDone = 1;

    // A group from `dictionary` whose missionState is `index`; its steps
    // start empty.
    static std::shared_ptr<GameGroup> initGameAllInfor(const kit::Value& dictionary, bool isOpen, int index);
    // The same, with missionState read from the dictionary's "MissionState".
    static std::shared_ptr<GameGroup> initGameAllInfor(const kit::Value& dictionary, bool isOpen);

    // An empty group: no texts, every number 0, no steps. Records nothing.
    GameGroup() = default;

    // Appends the dictionaries of a reply's "Tasks" list to subCells(), in
    // order. Anything but a list appends nothing, and an element that is not
    // a dictionary is skipped, so every step is a dictionary.
    void appendSteps(const kit::Value& tasks);

    bool isOpen() const { return isOpen_; }
    void setIsOpen(bool isOpen) { isOpen_ = isOpen; }
    int appId() const { return appId_; }
    void setAppId(int appId) { appId_ = appId; }
    const std::optional<std::string>& appName() const { return appName_; }
    void setAppName(std::optional<std::string> appName) { appName_ = std::move(appName); }
    int appSize() const { return appSize_; }
    void setAppSize(int appSize) { appSize_ = appSize; }
    int appScore() const { return appScore_; }
    void setAppScore(int appScore) { appScore_ = appScore; }
    const std::optional<std::string>& appIcon() const { return appIcon_; }
    void setAppIcon(std::optional<std::string> appIcon) { appIcon_ = std::move(appIcon); }
    const std::optional<std::string>& appInfor() const { return appInfor_; }
    void setAppInfor(std::optional<std::string> appInfor) { appInfor_ = std::move(appInfor); }
    const std::optional<std::string>& appUrl() const { return appUrl_; }
    void setAppUrl(std::optional<std::string> appUrl) { appUrl_ = std::move(appUrl); }
    int giftBeanNum() const { return giftBeanNum_; }
    void setGiftBeanNum(int giftBeanNum) { giftBeanNum_ = giftBeanNum; }
    int getBeanNum() const { return getBeanNum_; }
    void setGetBeanNum(int getBeanNum) { getBeanNum_ = getBeanNum; }
    const std::optional<std::string>& appIntroduce() const { return appIntroduce_; }
    void setAppIntroduce(std::optional<std::string> appIntroduce) { appIntroduce_ = std::move(appIntroduce); }
    // The step dictionaries, in reply order.
    const std::vector<kit::Value>& subCells() const { return subCells_; }
    std::vector<kit::Value>& subCells() { return subCells_; }
    void setSubCells(std::vector<kit::Value> subCells) { subCells_ = std::move(subCells); }
    const std::optional<std::string>& adUrl() const { return adUrl_; }
    void setAdUrl(std::optional<std::string> adUrl) { adUrl_ = std::move(adUrl); }
    const std::optional<std::string>& udidUrl() const { return udidUrl_; }
    void setUdidUrl(std::optional<std::string> udidUrl) { udidUrl_ = std::move(udidUrl); }
    const std::optional<std::string>& appdescription() const { return appdescription_; }
    void setAppdescription(std::optional<std::string> appdescription) { appdescription_ = std::move(appdescription); }
    int signIn() const { return signIn_; }
    void setSignIn(int signIn) { signIn_ = signIn; }
    // The URL scheme, without "://".
    const std::optional<std::string>& schemes() const { return schemes_; }
    void setSchemes(std::optional<std::string> schemes) { schemes_ = std::move(schemes); }
    int signInState() const { return signInState_; }
    void setSignInState(int signInState) { signInState_ = signInState; }
    // 0 or 3 not joined, 1 joined, 2 finished.
    int missionState() const { return missionState_; }
    void setMissionState(int missionState) { missionState_ = missionState; }

private:
    void readFields(const kit::Value& dictionary);
    void recordSignInState() const;

    bool isOpen_ = false;
    int appId_ = 0;
    std::optional<std::string> appName_;
    int appSize_ = 0;
    int appScore_ = 0;
    std::optional<std::string> appIcon_;
    std::optional<std::string> appInfor_;
    std::optional<std::string> appUrl_;
    int giftBeanNum_ = 0;
    int getBeanNum_ = 0;
    std::optional<std::string> appIntroduce_;
    std::vector<kit::Value> subCells_;
    std::optional<std::string> adUrl_;
    std::optional<std::string> udidUrl_;
    std::optional<std::string> appdescription_;
    int signIn_ = 0;
    std::optional<std::string> schemes_;
    int signInState_ = 0;
    int missionState_ = 0;
};
