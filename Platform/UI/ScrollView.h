#pragma once

#include "Foundation/Clock.h"
#include "UI/Animated.h"
#include "UI/RunLoopTracking.h"
#include "UI/ScrollDeceleration.h"
#include "UI/ScrollViewDelegate.h"
#include "UI/Touch.h"
#include "UI/VelocityTracker.h"
#include "UI/View.h"

#include <memory>
#include <optional>

// A view whose content is larger than itself and moves under the finger.
// The content offset is the origin of the bounds: subviews placed in content
// coordinates show shifted by it (and a subview above the top shows while
// the content is pulled down). A scroll view clips to its bounds.
//
// Dragging. A finger that lands on the scroll view or on anything inside it
// becomes a drag once it has moved more than kDragSlopPoints along an axis
// the view can scroll along; the scroll view then takes the touch over and
// the view that had it gets touchesCancelled. A view can scroll along an
// axis when the content (with its insets) is longer than the bounds, or
// when it bounces and alwaysBounceHorizontal/alwaysBounceVertical is set:
// as on the platform, short content does not bounce unless asked to (a
// TableView asks for vertical bouncing). The content follows the finger
// exactly inside the scrollable range; past an edge it follows
// rubber-banded when bouncing is on and stops at the edge when it is off.
// An inner scroll view that drags keeps its touch from outer ones, and one
// that cannot scroll in the finger's direction leaves it to them (a
// vertical list inside horizontal pages).
//
// Delayed content touches (on by default): a touch that lands on the
// content reaches it kContentTouchDelaySeconds later, or together with its
// end when it lifts sooner, so that a drag that starts quickly never
// highlights a button or a row. Off, the content hears of the touch at
// once and is cancelled if a drag begins.
//
// After the finger lifts the content glides on with the speed the finger
// had over its last kVelocityWindowSeconds (VelocityTracker): it slows down exponentially at
// decelerationRate per millisecond, springs back inside the range when it
// went past an edge, and with paging on eases over kPagingSeconds onto the
// nearest page (the next page in the fling's direction when the release was
// faster than kPagingFlingVelocity); pages are multiples of the bounds size.
// A finger that lands while the content glides stops it where it is
// (without scrollViewDidEndDecelerating) and does not reach the content.
// Gliding and animated scrolling move in steps of kStepSeconds from a timer
// in Mode::Common.
//
// Run-loop mode: from the start of a drag until the glide after it ends,
// the scroll view holds RunLoopTracking, so the main loop runs in
// Mode::Tracking; an animated setContentOffset does not.
//
// The delegate is held weakly and hears of every change in the order
// ScrollViewDelegate describes. The scroll indicator and scroll-to-top
// settings are kept for callers; this kit draws no indicators and has no
// status bar to tap.
//
// Main thread only.
namespace kit {

class Timer;

class ScrollView : public View {
public:
    static constexpr double kDragSlopPoints = 10;
    static constexpr double kContentTouchDelaySeconds = 0.15;
    static constexpr double kVelocityWindowSeconds = VelocityTracker::kWindowSeconds;
    static constexpr double kStepSeconds = 1.0 / 60;
    static constexpr double kScrollAnimationSeconds = 0.3;
    static constexpr double kPagingSeconds = 0.3;
    // Points per second: a release faster than this turns to the next page.
    static constexpr double kPagingFlingVelocity = 250;

    static std::shared_ptr<ScrollView> create(const Rect& frame = {});

    ScrollView(Token, const Rect& frame);
    ~ScrollView() override;

    Size contentSize() const { return contentSize_; }
    void setContentSize(Size size);
    const EdgeInsets& contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets& insets);

    Point contentOffset() const { return bounds().origin; }
    // Moves the content at once and leaves a glide or animation running
    // (a delegate may correct the offset from scrollViewDidScroll).
    void setContentOffset(Point offset);
    // Stops any glide or animation first; animated, the content moves over
    // kScrollAnimationSeconds and the delegate hears
    // scrollViewDidEndScrollingAnimation at the end. Moving to where the
    // content already is does nothing.
    void setContentOffset(Point offset, Animated animated);
    // Scrolls as little as needed to show `rect` (content coordinates),
    // within the scrollable range.
    void scrollRectToVisible(const Rect& rect, Animated animated);

    // The scrollable range of the content offset; the maximum is never
    // below the minimum.
    Point minimumContentOffset() const;
    Point maximumContentOffset() const;

    bool isScrollEnabled() const { return scrollEnabled_; }
    void setScrollEnabled(bool enabled);
    bool isPagingEnabled() const { return pagingEnabled_; }
    void setPagingEnabled(bool enabled) { pagingEnabled_ = enabled; }
    bool bounces() const { return bounces_; }
    void setBounces(bool bounces) { bounces_ = bounces; }
    bool alwaysBounceHorizontal() const { return alwaysBounceHorizontal_; }
    void setAlwaysBounceHorizontal(bool bounce) { alwaysBounceHorizontal_ = bounce; }
    bool alwaysBounceVertical() const { return alwaysBounceVertical_; }
    void setAlwaysBounceVertical(bool bounce) { alwaysBounceVertical_ = bounce; }
    bool delaysContentTouches() const { return delaysContentTouches_; }
    void setDelaysContentTouches(bool delays) { delaysContentTouches_ = delays; }
    // Speed kept per millisecond of a glide: ScrollDeceleration::kNormalRate
    // by default, kFastRate for a quicker stop.
    double decelerationRate() const { return decelerationRate_; }
    void setDecelerationRate(double rate) { decelerationRate_ = rate; }
    bool showsHorizontalScrollIndicator() const { return showsHorizontalIndicator_; }
    void setShowsHorizontalScrollIndicator(bool shows) { showsHorizontalIndicator_ = shows; }
    bool showsVerticalScrollIndicator() const { return showsVerticalIndicator_; }
    void setShowsVerticalScrollIndicator(bool shows) { showsVerticalIndicator_ = shows; }
    bool scrollsToTop() const { return scrollsToTop_; }
    void setScrollsToTop(bool scrolls) { scrollsToTop_ = scrolls; }

    // A finger is down on the view or its content.
    bool isTracking() const;
    // The finger moves the content.
    bool isDragging() const { return motion_ == Motion::Dragging; }
    // The content glides on after a drag.
    bool isDecelerating() const { return motion_ == Motion::Decelerating; }
    // The content eases to an offset set with animation.
    bool isAnimatingScroll() const { return motion_ == Motion::Animating; }

    std::shared_ptr<ScrollViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ScrollViewDelegate> delegate) { delegate_ = std::move(delegate); }

    bool observesDescendantTouches() const override { return true; }
    void descendantTouchChanged(const std::shared_ptr<Touch>& touch) override;
    void touchesBegan(const Touches& touches) override;
    void touchesMoved(const Touches& touches) override;
    void touchesEnded(const Touches& touches) override;
    void touchesCancelled(const Touches& touches) override;
    void didMoveToWindow() override;

private:
    enum class Motion { Resting, Dragging, Decelerating, Animating };

    // The one finger the view follows, from landing to lifting.
    struct Tracked {
        std::weak_ptr<Touch> touch;
        Point startLocation;
        Point startOffset;
        // The content view that has not yet heard of the touch.
        std::weak_ptr<View> delayedView;
        // The finger moved, but not in a direction this view scrolls.
        bool declined = false;
        VelocityTracker finger;
    };

    // An eased move of the content from one offset to another.
    struct EasedMove {
        Point from;
        Point to;
        Clock::TimePoint begin;
        double duration;
    };

    bool ownsTouch(const std::shared_ptr<Touch>& touch) const { return touch->view().get() == this; }
    bool isTrackedTouch(const std::shared_ptr<Touch>& touch) const;
    void follow(const std::shared_ptr<Touch>& touch);
    void fingerLanded(const std::shared_ptr<Touch>& touch);
    void fingerMoved(const std::shared_ptr<Touch>& touch);
    void fingerLifted(const std::shared_ptr<Touch>& touch);
    void fingerCancelled(const std::shared_ptr<Touch>& touch);
    void recordSample(const std::shared_ptr<Touch>& touch);
    Point releaseVelocity() const;

    bool canScrollHorizontally() const;
    bool canScrollVertically() const;
    bool wantsDrag(const std::shared_ptr<Touch>& touch, Point moved) const;
    void beginDrag(const std::shared_ptr<Touch>& touch);
    void dragTo(Point location);
    double dragAxis(double proposed, double minimum, double maximum, double dimension) const;
    void endDrag(Point velocity);
    bool startGlide(Point velocity);
    Point pageTarget(Point velocity) const;

    bool isInsideInnerScrollView(const View& view) const;
    void holdBackContent(const std::shared_ptr<Touch>& touch);
    void deliverDelayedTouch(const std::shared_ptr<Touch>& touch);

    void applyContentOffset(Point offset);
    void startStepping();
    void step();
    void stopMotion();
    void finishDeceleration();
    void finishAnimation();

    Size contentSize_;
    EdgeInsets contentInset_;
    bool scrollEnabled_ = true;
    bool pagingEnabled_ = false;
    bool bounces_ = true;
    bool alwaysBounceHorizontal_ = false;
    bool alwaysBounceVertical_ = false;
    bool delaysContentTouches_ = true;
    double decelerationRate_ = ScrollDeceleration::kNormalRate;
    bool showsHorizontalIndicator_ = true;
    bool showsVerticalIndicator_ = true;
    bool scrollsToTop_ = true;
    std::weak_ptr<ScrollViewDelegate> delegate_;

    Motion motion_ = Motion::Resting;
    std::optional<Tracked> tracked_;
    std::optional<ScrollDeceleration> glide_;
    std::optional<EasedMove> easedMove_;
    Clock::TimePoint lastStep_ = 0;
    std::shared_ptr<Timer> stepTimer_;
    std::shared_ptr<Timer> delayTimer_;
    std::optional<RunLoopTracking::Hold> trackingHold_;
};

}
