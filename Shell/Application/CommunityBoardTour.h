#pragma once

#include "Tour.h"

#include <memory>

class AppDelegate;

// The show-off board's stops of the headless tour: the board on the square,
// the user's own list after a pull past the header, a post's detail with its
// replies (the first post of the square with replies, tapped; a post asked
// for by its id, as a push would, when the square is empty), flicked up so
// that the replies below its photos show, and its reply box raised by
// the keyboard with a reply typed. The board is the activity centre's
// show-off page, under its page tabs and above the tab bar; each pull rests
// its finger before it lifts, as a person's does, so the release flings
// nothing.
// Every stop also holds for an empty board, so the tour runs against a service
// that has no posts.
class CommunityBoardTour {
public:
    static void addTo(Tour& tour, std::shared_ptr<AppDelegate> delegate);
};
