#pragma once

#include "UI/ViewController.h"

#include <memory>

// The root screen of the fourth tab, the account tab, in its least form: the
// top bar "我的Marvik", what the root tab bar reads and calls when the tab is
// entered (whether the user-data request is under way, and the reload), and
// its observer of "PushRewardList". The user's rows and badges, the request
// of the user's data and the exchange records that the push opens arrive with
// the account tab itself; until then a reload is only counted and a push is
// only counted, opening nothing.
//
// The root tab bar creates the screen once and keeps it for the whole run;
// the screen observes "PushRewardList" from its creation until it is
// destroyed. Main thread only.
class NewUserCenterController : public kit::ViewController {
public:
    static constexpr const char* kPushRewardListNotification = "PushRewardList";

    static std::shared_ptr<NewUserCenterController> create();
    ~NewUserCenterController() override;

    void viewDidLoad() override;

    bool isRequesting() const { return isRequesting_; }
    void setIsRequesting(bool requesting) { isRequesting_ = requesting; }

    // Puts the screen back to its first state and asks for the user's data
    // again; here it counts the reloads asked for.
    void initWithObjects() { ++reloadCount_; }
    int reloadCount() const { return reloadCount_; }

    // How many times "PushRewardList" asked for the exchange records.
    int rewardListPushCount() const { return rewardListPushCount_; }

private:
    bool isRequesting_ = false;
    int reloadCount_ = 0;
    int rewardListPushCount_ = 0;
};
