#pragma once

#include "UI/ImageView.h"

#include <memory>
#include <string>
#include <vector>

// The one loading animation a screen shows while it waits for a reply: the
// eight "loadingView%d" pictures, 0.8 seconds a cycle, without end, at the
// size of the first picture and centred on the screen, in front of
// everything in the front-most shown window of the application's own (never
// in an alert's or the toast's window, which leave the screen before the
// reply comes). It is only a picture: touches
// pass through it to whatever lies beneath, so a screen that must not send a
// request twice guards that itself.
//
// There is at most one on the screen. Starting while it shows replaces it;
// stopping when none shows does nothing, so a screen may stop it in every
// outcome of a reply. Main thread only (showLoadingView() itself may be
// called from any thread).
class LoadingView {
public:
    static constexpr int kFrameCount = 8;
    static constexpr double kCycleSeconds = 0.8;

    // The shared object, made on the first call.
    static LoadingView& showLoadingView();

    void actViewStartAnimation();
    void actViewStopAnimation();

    // The animation on the screen now, or nullptr.
    const std::shared_ptr<kit::ImageView>& animationView() const { return animationView_; }

    // The eight pictures in order, at the main screen's scale (shared with
    // the list footer's animation).
    static std::vector<std::shared_ptr<const kit::Image>> animationImages();

private:
    LoadingView() = default;

    std::shared_ptr<kit::ImageView> animationView_;
};
