#pragma once

#include "UI/AlertView.h"

#include <memory>

// The one network alert of the whole application: title "提示", message
// "网络不给力，请再试试吧", one button "点击刷新". Whoever gives up on the
// network takes it only when none exists (isInit() false), sets itself as
// its delegate and a tag saying what the button does again, and shows it;
// the button's handler drops it (resetNetAlertNil()), so that the next
// failure may show a fresh one. While it exists, nobody else shows one: two
// screens that time out together bring up a single alert. But whoever gives
// up through showUnlessShowing() while it shows is not forgotten: the button
// reaches them all, each with its own tag (NetAlertRetries), so that one
// "点击刷新" after an outage brings every list back. A list that gives up
// without a word (waitForButton()) shows no alert but is reached by the
// button of the one showing, or of the next one shown through
// showUnlessShowing(), since the lists of one outage give up in no set order.
//
// The platform offered this as an addition to its alert class; here it is a
// class of its own that holds the alert. Main thread only.
class NetPrompt {
public:
    static constexpr const char* kTitle = "提示";
    static constexpr const char* kMessage = "网络不给力，请再试试吧";
    static constexpr const char* kButtonTitle = "点击刷新";

    // What the alert's button does, by the tag its shower sets.
    static constexpr int kNetworkWatchTag = 300001; // the watch saw no network: restart the watch
    static constexpr int kLoginTag = 300002;        // the login timed out: log in again
    static constexpr int kScreenRequestTag = 200001; // a screen's request timed out: send it again

    // The shared alert, made (with no delegate and tag 0) when there is none.
    static std::shared_ptr<kit::AlertView> showNetAlert();
    // Makes the shared alert with `delegate` and `tag` and shows it, unless
    // one exists already; true when it was shown. When one shown through
    // here exists, `delegate` hears its button too, with `tag`.
    static bool showUnlessShowing(std::weak_ptr<kit::AlertViewDelegate> delegate, int tag);
    // Shows nothing: `delegate` hears, with `tag`, the button of the alert
    // shown through showUnlessShowing() now, or else of the next one.
    static void waitForButton(std::weak_ptr<kit::AlertViewDelegate> delegate, int tag);
    // Whether the shared alert exists.
    static bool isInit();
    // Drops the shared alert; the next showNetAlert() makes a new one.
    static void resetNetAlertNil();
};
