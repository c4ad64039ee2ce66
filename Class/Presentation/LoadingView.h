#pragma once

#include "Presentation/LoadingClaim.h"
#include "UI/ImageView.h"

#include <memory>
#include <string>
#include <vector>

// The one loading animation a screen shows while it waits for a reply: the
// eight "loadingView%d" pictures, 0.8 seconds a cycle, without end, at the
// size of the first picture and centred on the screen, in front of
// everything in the front-most shown window of the application's own (never
// in an alert's or the toast's window, which leave the screen before the
// reply comes). It is only a picture: touches pass through it to whatever
// lies beneath, so a screen that must not send a request twice guards that
// itself.
//
// There is at most one on the screen, and it has no one owner: whoever
// waits takes a claim (LoadingClaim), and the animation shows while any
// claim is held. Each new claim puts it in front again, in the front-most
// window of that moment; the last claim let go takes it away, so an owner
// that is done never stops an animation another owner still waits behind.
// Main thread only (showLoadingView() itself may be called from any thread).
class LoadingView {
public:
    static constexpr int kFrameCount = 8;
    static constexpr double kCycleSeconds = 0.8;

    // The shared object, made on the first call.
    static LoadingView& showLoadingView();

    // Shows the animation until the claim, and every other, is let go.
    LoadingClaim claim();
    // How many claims are held now.
    int heldClaims() const;

    // The animation on the screen now, or nullptr.
    const std::shared_ptr<kit::ImageView>& animationView() const { return animationView_; }

    // The eight pictures in order, at the main screen's scale (shared with
    // the list footer's animation).
    static std::vector<std::shared_ptr<const kit::Image>> animationImages();

    // Lets go every claim and takes the animation away; tests call it
    // between cases.
    static void resetShared();

private:
    friend class LoadingClaim;

    LoadingView() = default;

    // Shows the animation, replacing one that shows.
    void actViewStartAnimation();
    // Takes the animation away; nothing when none shows.
    void actViewStopAnimation();
    // A claim was let go: the animation goes with the last one.
    void claimLetGo();

    std::shared_ptr<kit::ImageView> animationView_;
    std::vector<std::weak_ptr<LoadingClaim::Hold>> claims_;
    // What the claims know this object by: it owns nothing, and it goes
    // with this object, so a claim let go later touches nothing.
    const std::shared_ptr<LoadingView> self_{this, [](LoadingView*) {}};
};
