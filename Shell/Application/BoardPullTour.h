#pragma once

#include "Tour.h"

#include <functional>
#include <memory>

class AppDelegate;

// The show-off board's two-way pull on the activity centre's show-off page,
// under its page tabs and above the tab bar. The header pulled past its
// threshold with the finger held ("释放立即加载"), then the finger lifted and
// the switch of lists waited for; and the board's first pull: released on
// the square, the board refreshing ("正在加载中" and the spinner inside the
// header) with the square's posts still shown, before the reply to the own
// list it switched to (held, when the tour's operator can hold the
// service's replies; else in the second before the board asks for it); then
// the switch waited for, and a pull back to the square, so the stops after
// it find the board as they expect. The hint shows inside the header only
// until the user has pulled away from the list shown, so the refreshing stop
// comes before any pull of the tour.
class BoardPullTour {
public:
    // What the service's operator does for the refreshing stop: holds every
    // reply of the service until released (a test has such an operator; the
    // program's own tour has not).
    struct Operator {
        std::function<void()> holdReplies;
        std::function<void()> releaseReplies;
    };

    static void addPulled(Tour& tour, std::shared_ptr<AppDelegate> delegate);
    static void addRefreshing(Tour& tour, std::shared_ptr<AppDelegate> delegate, Operator acts);
};
