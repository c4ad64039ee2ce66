#pragma once

// The names of the notifications that cross the application's floors: the app
// delegate and the tab bar above post or observe them, the screens of the tabs
// below observe or post them. Each is posted on the main thread, with no sender
// and no user information.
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
};
