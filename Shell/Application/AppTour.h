#pragma once

#include "Application/BoardPullTour.h"
#include "Application/FurtherStatesTour.h"
#include "Tour.h"

#include <functional>
#include <memory>

class AppDelegate;

// The headless tour of the application: waits for the device login and the
// task hall's first list, opens the first featured card and comes back,
// opens the first task not joined yet, then visits the other three tabs by
// tapping their buttons on the tab bar, taking one screenshot at each stop
// (01-task-hall.png, 02-featured-task.png, 03-task-hall-open-task.png,
// 04-activity-centre.png ... 06-my-account.png, each tab's once it shows
// what it loaded), then the prize tab with its
// prizes, a prize's detail, the confirmation its exchange button asks for
// (the tour's new user holds the service's welcome beans), the order
// confirmed, and the exchange records that the paid order opens, listing it
// (07-prize-list.png ... 10-exchange-records.png), then the
// phone-credit form and the delivery-address form with its region picker
// open (11-phone-credit-form.png, 12-address-form-picker.png), then the
// community's stops (CommunityTour, 13-message-centre.png ...
// 18-common-questions.png). The task hall's shots wait until the task icons
// and wall logos on screen show their pictures from the service. Then it
// plays the three mini-games, each opened on the root navigation controller
// and photographed before and after playing: a card scratched with drags
// (19-20), a shake draw revealed after a shake (21-22) and a bet on 3
// (23-24). Then the board's first pull on the activity centre's show-off
// page, refreshing (BoardPullTour, 25), the show-off board's stops
// (CommunityBoardTour, 26-29), the activity centre's (ActivityCentreTour: its
// three pages and an activity's detail, 30-33), share-to-earn (ShareTour,
// 34-35), the invitation screen (InvitationTour, 36-38), the account tab
// (AccountTour: the tab with its badges, the profile and the avatar's action
// sheet, 39-41) and the income log, settings and about (IncomeTour, 42-46).
// Last, the screens and alerts met on the way that no stop before shows
// (RemainingTour, 47 onwards: the store sheet, the saved invitation card, the
// upload screen and its screenshot picker, the QQ coins and Alipay forms, the
// avatar's pickers and the network alert), and the closing stops
// (ClosingTour, 63 onwards: the update prompt, the prize tab's disclaimer,
// the low-balance alert, the message centre's delete sheet, the daily sign-in
// alert and the Tenpay form). Then the further states of screens met before
// (FurtherStatesTour, 71 onwards), the show-off board's header pulled
// (BoardPullTour, 82) and a new user's empty screens (NewUserTour, 83-85).
//
// No stop shows a toast: each waits until the toast a step before it brought
// up has passed.
//
// The games pay only a user who may play: `prepareGames`, when given, runs
// before the games (the program's operator, TourOperator, gives the new user
// scratch cards there; a test gives chances and beans). Without it the
// pictures show what a new user has: a card without chances that no drag
// clears, a shake the day's free draw answers, a bet the balance does not
// allow.
class AppTour {
public:
    // What the service's operator does for the tour, when it has one.
    struct Operator {
        std::function<void()> prepareGames;
        FurtherStatesTour::Operator furtherStates;
        BoardPullTour::Operator boardPull;
    };

    static Tour make(std::shared_ptr<AppDelegate> delegate, Operator acts = {});
};
