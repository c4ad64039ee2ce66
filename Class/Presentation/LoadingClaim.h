#pragma once

#include <memory>

class LoadingView;

// One owner's hold on the shared loading animation (LoadingView): a
// request, a list or a screen that waits for a reply takes a claim
// (LoadingView::claim(), or ScreenRequests::claimLoading() for one of a
// screen's requests), and the animation shows while any claim is held. A
// claim let go takes back only its owner's part, so the animation leaves
// the screen when the last claim is let go and no owner stops what another
// still waits for.
//
// A claim is let go by letGo(), by its end, or by assigning another claim
// to it (the new one is held before the old one goes, so the animation does
// not blink). Letting go twice, or a claim that holds nothing, does nothing.
// One that must let go for the owner (a screen that ends, ScreenRequests)
// keeps the claim's hold() and lets go through it. A claim outliving the
// shared animation (at the end of the process) touches nothing. Main
// thread only.
class LoadingClaim {
public:
    // What a claim shares with those that may let it go for its owner.
    struct Hold {
        std::weak_ptr<LoadingView> animation;
        bool isHeld = true;
    };

    // A claim that holds nothing.
    LoadingClaim() = default;
    ~LoadingClaim();
    LoadingClaim(LoadingClaim&& other) noexcept;
    LoadingClaim& operator=(LoadingClaim&& other) noexcept;
    LoadingClaim(const LoadingClaim&) = delete;
    LoadingClaim& operator=(const LoadingClaim&) = delete;

    bool isHeld() const { return hold_ && hold_->isHeld; }
    void letGo();

    std::weak_ptr<Hold> hold() const { return hold_; }
    static bool isHeld(const std::weak_ptr<Hold>& hold);
    // Lets go the claim behind `hold`; nothing when it was let go already
    // or is gone.
    static void letGo(const std::weak_ptr<Hold>& hold);

private:
    friend class LoadingView;
    explicit LoadingClaim(std::shared_ptr<Hold> hold);

    std::shared_ptr<Hold> hold_;
};
