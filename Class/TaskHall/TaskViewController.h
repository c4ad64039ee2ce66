#pragma once

#include "Foundation/Value.h"
#include "UI/ViewController.h"

#include <memory>

// The root screen of the first tab, the task hall, in its least form: the top
// bar "任务大厅" and what the root tab bar reads and sets when the tab is
// chosen (whether a load is under way, the offer-wall list, the app-task list
// and the reload from page 1). The task lists, their requests, their rows and
// the offer walls arrive with the task hall itself; until then both lists stay
// empty unless set, and a reload is only counted.
//
// The root tab bar creates the screen once and keeps it for the whole run.
// Main thread only.
class TaskViewController : public kit::ViewController {
public:
    static std::shared_ptr<TaskViewController> create();

    void viewDidLoad() override;

    bool isRequesting() const { return isRequesting_; }
    void setIsRequesting(bool requesting) { isRequesting_ = requesting; }

    // The offer walls and the app tasks, each a list.
    const kit::Value& jifenAry() const { return jifenAry_; }
    void setJifenAry(kit::Value walls) { jifenAry_ = std::move(walls); }
    const kit::Value& appAry() const { return appAry_; }
    void setAppAry(kit::Value tasks) { appAry_ = std::move(tasks); }

    // Reloads the tab from page 1; here it counts the reloads asked for.
    void initWithObjects() { ++reloadCount_; }
    int reloadCount() const { return reloadCount_; }

private:
    bool isRequesting_ = false;
    kit::Value jifenAry_ = kit::Value::list();
    kit::Value appAry_ = kit::Value::list();
    int reloadCount_ = 0;
};
