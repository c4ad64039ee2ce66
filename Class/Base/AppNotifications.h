#pragma once

// The names of the notifications that cross the application's floors: the app
// delegate and the tab bar above post or observe them, the screens of the tabs
// below observe or post them. Each is posted on the main thread with no
// sender; only those of a push carry user information (the push's payload).
class AppNotifications {
public:
    // The app delegate asks every open text field and text view to give up the
    // keyboard (on entering the background, before an alert of its own).
    static constexpr const char* kHideKeyboardsNotification = "hidAllKeyBoard";
    // The app delegate has signed the user in and stored the session.
    static constexpr const char* kLoggedInNotification = "requestToSpecialMisson";
    // The service knows the user by no nickname yet.
    static constexpr const char* kNicknameMissingNotification = "makeAnickname";
    // The task hall has stored which extras the service turns on (the
    // special mission's "Mz" and "Hd": the duty view, the invitations row).
    static constexpr const char* kExtrasStoredNotification = "specialMissionStored";
    // The app delegate asks the task hall to show its banner advertisement.
    static constexpr const char* kBannerNotification = "YouMiAd";
    // A prize screen asks the tab bar to go back to the account tab.
    static constexpr const char* kGoBackToMarvikNotification = "goBackToMarvik";

    // The app delegate tells the tabs of an operator's push (payload key in
    // brackets), with the payload as user information: an order delivered
    // ("fh", the account tab opens the exchange records), the lottery drawn
    // ("lt"), a prize ("jp", the prize tab opens it), an activity ("hd") and
    // a post of the board ("sd"), which the activity centre opens.
    static constexpr const char* kPushRewardListNotification = "PushRewardList";
    static constexpr const char* kPushLotteryNotification = "PushLottery";
    static constexpr const char* kPushRewardNotification = "PushReward";
    static constexpr const char* kPushHuoDongNotification = "PushHuoDong";
    static constexpr const char* kPushShowNotification = "PushShow";
};
