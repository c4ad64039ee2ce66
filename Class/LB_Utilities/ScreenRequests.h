#pragma once

#include "UI/ImageView.h"

#include <memory>
#include <utility>

// The requests one screen has sent, ended with the screen. The screen wraps
// the blocks of each request it sends in guard(); once it has ended its
// requests (end(), when it leaves), a reply or failure that still arrives
// runs nothing: it touches no view, shows no alert or confirmation and
// pushes no screen. A screen that shows again after end() calls open(); the
// requests of the ended round stay ended.
//
// The shared loading animation goes through the same object: startWaiting()
// shows it for this screen and stopWaiting() takes it away when it is still
// the one this screen started, so a screen never stops another screen's
// animation. end() stops this screen's animation, so none outlives its
// screen.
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
    // and this screen's loading animation stops.
    void end();
    // The screen is back: blocks guarded from now on run again.
    void open();

    // Shows the shared loading animation for this screen (nothing once ended).
    void startWaiting();
    // Stops the shared loading animation when it is the one this screen
    // started; nothing otherwise.
    void stopWaiting();
    // This screen's loading animation is on the screen.
    bool isWaiting() const;

private:
    struct Round {
        bool isOpen = true;
    };

    std::shared_ptr<Round> round_;
    std::weak_ptr<kit::ImageView> animation_;
};
