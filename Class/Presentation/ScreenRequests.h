#pragma once

#include "Presentation/LoadingClaim.h"

#include <memory>
#include <utility>
#include <vector>

// The requests one screen has sent, ended with the screen. The screen wraps
// the blocks of each request it sends in guard(); once it has ended its
// requests (end(), when it leaves), a reply or failure that still arrives
// runs nothing: it touches no view, shows no alert or confirmation and
// pushes no screen. A screen that shows again after end() calls open(); the
// requests of the ended round stay ended.
//
// The screen's claims on the shared loading animation go through the same
// object: each request, or each list or feed that waits for its pages, takes
// a claim of its own with claimLoading() and lets go only that one when it
// ends, so the end of one request never stops the animation another request
// of the same screen still waits behind. letGoLoading() lets go every claim
// the screen still holds (a screen out of sight shows no animation), and
// end() does so too, so none outlives its screen.
//
// The screen owns the object; the guarded blocks share only the round they
// belong to, never the screen. Main thread only.
class ScreenRequests {
public:
    ScreenRequests();

    // `block` wrapped to run only while the round it was guarded in is open.
    template <class Block>
    auto guard(Block block) const
    {
        return [round = round_, block = std::move(block)](auto&&... arguments) {
            if (round->isOpen)
                block(std::forward<decltype(arguments)>(arguments)...);
        };
    }

    bool isOpen() const { return round_->isOpen; }
    // The screen left: guarded blocks of this round run nothing from now on,
    // and every claim this screen made is let go.
    void end();
    // Lets go every claim this screen made; its requests go on.
    void letGoLoading();
    // The screen is back: blocks guarded from now on run again.
    void open();

    // A claim on the loading animation for one of this screen's requests or
    // lists; one that holds nothing once the screen has ended.
    LoadingClaim claimLoading();

private:
    struct Round {
        bool isOpen = true;
    };

    std::shared_ptr<Round> round_;
    // Every claim this screen made that may still be held.
    std::vector<std::weak_ptr<LoadingClaim::Hold>> claims_;
};
