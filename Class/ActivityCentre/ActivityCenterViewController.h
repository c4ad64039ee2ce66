#pragma once

#include "ActivityCentre/ShareTableView.h"
#include "ActivityCentre/TakePartTableView.h"
#include "Community/ShowPostsTableView.h"
#include "Foundation/Value.h"
#include "UI/ViewController.h"

#include <memory>
#include <string>
#include <vector>

// The root screen of the second tab, the activity centre, in its least form:
// the top bar "活动中心", its three lists (the daily activities, the show-off
// posts board and share-to-earn), which the root tab bar reloads when the tab
// is entered, and its observers of the three pushes that open its screens.
// The paged tab view, the launcher, the disclaimer panel and the screens that
// the pushes open (the number guess, an activity's detail, a post's detail)
// arrive with the activity centre itself; until then the lists show nothing,
// and a push is recorded (its notification and the id it names) without
// opening anything.
//
// The lists are built with the view: before the view is loaded the three list
// accessors give nothing. The root tab bar creates the screen once and keeps
// it for the whole run; the screen observes "PushLottery", "PushHuoDong" and
// "PushShow" from its creation until it is destroyed. Main thread only.
class ActivityCenterViewController : public kit::ViewController {
public:
    static constexpr const char* kPushLotteryNotification = "PushLottery";
    static constexpr const char* kPushHuoDongNotification = "PushHuoDong";
    static constexpr const char* kPushShowNotification = "PushShow";

    // A push that asked for a screen: the notification's name and the id of
    // what it names ("hd" for an activity, "sd" read as an integer for a post,
    // nothing for the number guess).
    struct PushRequest {
        std::string notification;
        kit::Value id;
    };

    static std::shared_ptr<ActivityCenterViewController> create();
    ~ActivityCenterViewController() override;

    void viewDidLoad() override;

    const std::shared_ptr<TakePartTableView>& takePartTableView() const { return takePartTableView_; }
    const std::shared_ptr<ShowPostsTableView>& showPostsTableView() const { return showPostsTableView_; }
    const std::shared_ptr<ShareTableView>& shareTableView() const { return shareTableView_; }

    const std::vector<PushRequest>& pushRequests() const { return pushRequests_; }

private:
    void observe(const char* name, kit::Value (*idOf)(const kit::Value& payload));

    std::shared_ptr<TakePartTableView> takePartTableView_;
    std::shared_ptr<ShowPostsTableView> showPostsTableView_;
    std::shared_ptr<ShareTableView> shareTableView_;
    std::vector<PushRequest> pushRequests_;
};
