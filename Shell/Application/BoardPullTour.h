#pragma once

#include "Tour.h"

#include <functional>
#include <memory>

class AppDelegate;

// The show-off board's two-way pull. On the activity centre's show-off page,
// the header pulled past its threshold with the finger held ("释放立即加载"),
// then the finger lifted and the switch of lists waited for; and, when the
// tour's operator can hold the service's replies, the board refreshing after
// a release ("正在加载中" and the spinner) while the reply to the list it
// switched to is held, then let go and waited for. The hint shows inside the
// header only until the user has pulled away from the list shown, so the
// refreshing stop clears the two first-pull flags, as a fresh installation
// has them, and pulls a new board on a screen of its own
// (CommunityBoardTour::openBoard).
class BoardPullTour {
public:
    // What the service's operator does for the refreshing stop: holds every
    // reply of the service until released (a test has such an operator; the
    // program's own tour has not, and has no refreshing stop).
    struct Operator {
        std::function<void()> holdReplies;
        std::function<void()> releaseReplies;
    };

    static void addPulled(Tour& tour, std::shared_ptr<AppDelegate> delegate);
    static void addRefreshing(Tour& tour, std::shared_ptr<AppDelegate> delegate, Operator acts);
};
