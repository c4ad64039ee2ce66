#pragma once

#include "Tour.h"

#include <memory>

class AppDelegate;
class ShowPostsTableView;

// The show-off board's stops of the headless tour: the board on the square,
// the user's own list after a pull past the header, a post's detail with its
// replies (the first post of the square, tapped; a post asked for by its id,
// as a push would, when the square is empty), and its reply box raised by
// the keyboard with a reply typed. The board is shown on a screen of its own
// under the activity centre's top bar, as the activity centre's page shows it.
// Every stop also holds for an empty board, so the tour runs against a service
// that has no posts.
class CommunityBoardTour {
public:
    static void addTo(Tour& tour, std::shared_ptr<AppDelegate> delegate);
    // A new board on a screen of its own under the activity centre's top
    // bar, pushed on the root navigation; it opens on the list chosen last.
    static std::shared_ptr<ShowPostsTableView> openBoard(const AppDelegate& delegate);
};
