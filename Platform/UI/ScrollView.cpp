/*
 * The motion_ state (Resting, Dragging, Decelerating, Animating) turns touches into content-offset
 * changes. Touches the view owns and those reported from descendants through
 * descendantTouchChanged both reach follow, which dispatches by phase. tracked_ holds the single
 * followed finger, its baseline and its velocity samples. A drag ends in endDrag, which passes the
 * release velocity to startGlide; that fills either glide_ or easedMove_ and starts the repeating
 * step timer. step advances whichever is set, stopMotion clears both together with the timer and
 * run-loop hold, and every offset change goes through applyContentOffset.
 */
#include "UI/ScrollView.h"

#include "Foundation/RunLoop.h"
#include "Foundation/Timer.h"
#include "UI/Animation.h"
#include "UI/Screen.h"
#include "UI/Touch.h"

#include <algorithm>
#include <cmath>

namespace kit {

std::shared_ptr<ScrollView> ScrollView::create(const Rect& frame)
{
    return std::make_shared<ScrollView>(Token{}, frame);
}

ScrollView::ScrollView(Token token, const Rect& frame) : View(token, frame)
{
    setClipsToBounds(true);
}

ScrollView::~ScrollView()
{
    // Both timers are taken off the run loop here; their callbacks hold only weak references to
    // this view.
    if (stepTimer_) {
        stepTimer_->invalidate();
    }
    if (delayTimer_) {
        delayTimer_->invalidate();
    }
}

void ScrollView::setContentSize(Size size)
{
    // Only the size is stored: the current offset is not moved into the new range, which each
    // later drag, glide or page target reads afresh.
    contentSize_ = size;
}

void ScrollView::setContentInset(const EdgeInsets& insets)
{
    contentInset_ = insets;
}

void ScrollView::setContentOffset(Point offset)
{
    applyContentOffset(offset);
}

void ScrollView::setContentOffset(Point offset, Animated animated)
{
    // A drag in progress is left alone; otherwise any glide, eased move and step timer are cleared
    // before the new offset is applied.
    if (motion_ != Motion::Dragging) {
        stopMotion();
    }
    if (animated == Animated::No || offset == contentOffset()) {
        applyContentOffset(offset);
        return;
    }
    motion_ = Motion::Animating;
    // step interpolates from the current offset to the target with an ease-out curve until begin +
    // duration.
    easedMove_ = EasedMove{contentOffset(), offset, Clock::now(), kScrollAnimationSeconds};
    startStepping();
}

void ScrollView::scrollRectToVisible(const Rect& rect, Animated animated)
{
    const Rect shown = bounds();
    // Example with offset 0 and length 100: a rect from 150 to 180 gives 80, which brings its
    // bottom into view. A rect from 20 to 50 keeps 0. A rect longer than the view, or one starting
    // above the offset, is aligned to its start.
    auto axis = [](double offset, double length, double rectMin, double rectMax) {
        if (rectMax - rectMin >= length || rectMin < offset) {
            return rectMin;
        }
        if (rectMax > offset + length) {
            return rectMax - length;
        }
        return offset;
    };
    const Rect target = rect.standardized();
    const Point minimum = minimumContentOffset();
    const Point maximum = maximumContentOffset();
    // Clamping into the scrollable range means the move never ends past an edge and needs no
    // spring back.
    const Point offset{
        std::clamp(axis(shown.origin.x, shown.size.width, target.minX(), target.maxX()), minimum.x, maximum.x),
        std::clamp(axis(shown.origin.y, shown.size.height, target.minY(), target.maxY()), minimum.y, maximum.y)};
    setContentOffset(offset, animated);
}

Point ScrollView::minimumContentOffset() const
{
    // Insets let the offset go below zero: a top inset of 64 gives a minimum y of −64.
    return {-contentInset_.left, -contentInset_.top};
}

Point ScrollView::maximumContentOffset() const
{
    const Point minimum = minimumContentOffset();
    // Example: content 300 wide, no insets and bounds 100 wide give 200. Content only 80 wide
    // would give −20, which is raised to the minimum.
    return {std::max(minimum.x, contentSize_.width + contentInset_.right - bounds().size.width),
            std::max(minimum.y, contentSize_.height + contentInset_.bottom - bounds().size.height)};
}

void ScrollView::setScrollEnabled(bool enabled)
{
    scrollEnabled_ = enabled;
    // Ending with zero velocity means nothing is flung; the content only springs back from past an
    // edge or eases onto a page.
    if (!enabled && motion_ == Motion::Dragging) {
        endDrag({});
    }
}

bool ScrollView::isTracking() const
{
    if (!tracked_) {
        return false;
    }
    const auto touch = tracked_->touch.lock();
    // An expired touch, or one that has ended or been cancelled, no longer counts, even while
    // tracked_ still holds it.
    return touch && touch->phase() != TouchPhase::Ended && touch->phase() != TouchPhase::Cancelled;
}

bool ScrollView::isTrackedTouch(const std::shared_ptr<Touch>& touch) const
{
    return tracked_ && tracked_->touch.lock() == touch;
}

void ScrollView::descendantTouchChanged(const std::shared_ptr<Touch>& touch)
{
    // Descendants report their touches here because observesDescendantTouches is true, so content
    // touches follow the same path as the view's own.
    follow(touch);
}

void ScrollView::touchesBegan(const Touches& touches)
{
    for (const auto& touch : touches) {
        // Each touch is handled on its own: owned touches are followed, and the rest go to View
        // one at a time.
        if (ownsTouch(touch)) {
            follow(touch);
        } else {
            View::touchesBegan({touch});
        }
    }
}

void ScrollView::touchesMoved(const Touches& touches)
{
    for (const auto& touch : touches) {
        if (ownsTouch(touch)) {
            follow(touch);
        } else {
            View::touchesMoved({touch});
        }
    }
}

void ScrollView::touchesEnded(const Touches& touches)
{
    for (const auto& touch : touches) {
        if (ownsTouch(touch)) {
            follow(touch);
        } else {
            View::touchesEnded({touch});
        }
    }
}

void ScrollView::touchesCancelled(const Touches& touches)
{
    for (const auto& touch : touches) {
        if (ownsTouch(touch)) {
            follow(touch);
        } else {
            View::touchesCancelled({touch});
        }
    }
}

void ScrollView::didMoveToWindow()
{
    // Only leaving the window needs handling.
    if (window()) {
        return;
    }
    // Off the screen nothing can lift the finger or show the glide: stop,
    // so that the run loop does not stay in tracking mode.
    tracked_.reset();
    if (delayTimer_) {
        delayTimer_->invalidate();
    }
    stopMotion();
}

void ScrollView::follow(const std::shared_ptr<Touch>& touch)
{
    // A stationary finger is treated like a moving one so its sample is recorded; a finger that
    // pauses before lifting therefore releases with a low velocity.
    switch (touch->phase()) {
    case TouchPhase::Began:
        fingerLanded(touch);
        break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
        fingerMoved(touch);
        break;
    case TouchPhase::Ended:
        fingerLifted(touch);
        break;
    case TouchPhase::Cancelled:
        fingerCancelled(touch);
        break;
    }
}

void ScrollView::fingerLanded(const std::shared_ptr<Touch>& touch)
{
    // A touch that is already tracked, and reported a second time, returns here so its baseline is
    // not reset.
    if (!scrollEnabled_ || isTracking() || isTrackedTouch(touch)) {
        return;
    }
    // The landing location and offset are the baseline for every later dragTo.
    tracked_ = Tracked{touch, touch->screenLocation(), contentOffset(), {}, false, {}};
    recordSample(touch);
    // A landing during a glide stops the glide without scrollViewDidEndDecelerating, and takes the
    // touch from the content so the content never hears of it.
    if (motion_ == Motion::Decelerating) {
        stopMotion();
        touch->setView(shared_from_this());
        return;
    }
    // The touch is held back only when it landed on content rather than on this view, and no inner
    // scroll view lies between the two.
    if (delaysContentTouches_ && !ownsTouch(touch) && !isInsideInnerScrollView(*touch->view())) {
        holdBackContent(touch);
    }
}

bool ScrollView::isInsideInnerScrollView(const View& view) const
{
    // An inner scroll view decides itself whether its content waits.
    for (auto ancestor = view.shared_from_this(); ancestor && ancestor.get() != this; ancestor = ancestor->superview()) {
        if (dynamic_cast<const ScrollView*>(ancestor.get())) {
            return true;
        }
    }
    return false;
}

void ScrollView::fingerMoved(const std::shared_ptr<Touch>& touch)
{
    if (!scrollEnabled_) {
        return;
    }
    // When another finger is still tracked this one is ignored. Otherwise tracking starts here,
    // with this position as the baseline.
    if (!isTrackedTouch(touch)) {
        if (isTracking()) {
            return;
        }
        // First seen moving: an inner scroll view kept the landing to itself.
        tracked_ = Tracked{touch, touch->screenLocation(), contentOffset(), {}, false, {}};
    }
    recordSample(touch);
    // Once dragging, every move repositions the content relative to the baseline.
    if (motion_ == Motion::Dragging) {
        dragTo(touch->screenLocation());
        return;
    }
    // A declined touch stays with the content for the rest of the gesture; no later movement
    // starts a drag.
    if (tracked_->declined) {
        return;
    }
    const Point location = touch->screenLocation();
    const Point moved{location.x - tracked_->startLocation.x, location.y - tracked_->startLocation.y};
    // The larger of the two axis distances is what counts. (8, −9) stays within the 10-point slop,
    // while (4, 11) passes it.
    if (std::max(std::abs(moved.x), std::abs(moved.y)) <= kDragSlopPoints) {
        return;
    }
    if (wantsDrag(touch, moved)) {
        beginDrag(touch);
    } else {
        tracked_->declined = true;
        // Since this view will not drag, the content receives the held-back landing now.
        deliverDelayedTouch(touch);
    }
}

void ScrollView::fingerLifted(const std::shared_ptr<Touch>& touch)
{
    if (!isTrackedTouch(touch)) {
        return;
    }
    recordSample(touch);
    if (motion_ == Motion::Dragging) {
        // The velocity is read before tracked_ is reset because it comes from tracked_->finger.
        // The reset itself comes first so that isTracking is false while the delegate hears of the
        // drag's end.
        const Point velocity = releaseVelocity();
        tracked_.reset();
        endDrag(velocity);
        return;
    }
    // A touch whose delivery is still pending is handed to the content first. That sets the
    // touch's view back to the content, which ownsTouch and touchesEnded below rely on.
    const bool delayed = !tracked_->delayedView.expired();
    if (delayed) {
        deliverDelayedTouch(touch);
    }
    tracked_.reset();
    if (delayed) {
        // A quick tap: the content hears of the landing and the lifting together.
        if (const auto view = touch->view(); view && view.get() != this) {
            view->touchesEnded({touch});
        }
        return;
    }
    // A finger that stopped a glide off a page or past an edge lets the
    // content settle.
    if (ownsTouch(touch) && startGlide({})) {
        if (const auto watcher = delegate()) {
            watcher->scrollViewWillBeginDecelerating(*this);
        }
    }
}

void ScrollView::fingerCancelled(const std::shared_ptr<Touch>& touch)
{
    if (!isTrackedTouch(touch)) {
        return;
    }
    // Any held-back delivery is dropped with tracked_, so the content never hears of a cancelled
    // touch.
    tracked_.reset();
    if (delayTimer_) {
        delayTimer_->invalidate();
    }
    if (motion_ == Motion::Dragging) {
        endDrag({});
    }
}

void ScrollView::recordSample(const std::shared_ptr<Touch>& touch)
{
    tracked_->finger.addSample(touch->timestamp(), touch->screenLocation());
}

Point ScrollView::releaseVelocity() const
{
    // The content moves against the finger.
    const Point finger = tracked_->finger.velocity();
    // Example: a finger moving up at 800 points per second yields +800, so the offset grows and
    // content further down comes into view.
    return {-finger.x, -finger.y};
}

bool ScrollView::canScrollHorizontally() const
{
    // Example: content 500 tall with no insets in a view 600 tall scrolls vertically only when
    // bouncing and alwaysBounceVertical are both on.
    return scrollEnabled_ && (contentSize_.width + contentInset_.left + contentInset_.right > bounds().size.width ||
                              (bounces_ && alwaysBounceHorizontal_));
}

bool ScrollView::canScrollVertically() const
{
    return scrollEnabled_ && (contentSize_.height + contentInset_.top + contentInset_.bottom > bounds().size.height ||
                              (bounces_ && alwaysBounceVertical_));
}

bool ScrollView::wantsDrag(const std::shared_ptr<Touch>& touch, Point moved) const
{
    // An inner scroll view that is already dragging keeps the touch. Otherwise the dominant axis
    // decides, and a tie goes to the vertical axis.
    const auto* inner = dynamic_cast<const ScrollView*>(touch->view().get());
    if (inner && inner != this && inner->isDragging()) {
        return false;
    }
    return std::abs(moved.x) > std::abs(moved.y) ? canScrollHorizontally() : canScrollVertically();
}

void ScrollView::beginDrag(const std::shared_ptr<Touch>& touch)
{
    // transferTouch needs a strong ScrollView pointer to this view.
    const auto self = std::static_pointer_cast<ScrollView>(shared_from_this());
    if (delayTimer_) {
        delayTimer_->invalidate();
    }
    // The pending delivery is dropped, so content that never heard of the touch now never will.
    tracked_->delayedView.reset();
    if (!ownsTouch(touch)) {
        Screen::main().touches().transferTouch(touch, self);
    }
    motion_ = Motion::Dragging;
    // The run-loop hold lasts from here until the glide after the drag ends.
    trackingHold_.emplace();
    if (const auto watcher = delegate()) {
        watcher->scrollViewWillBeginDragging(*this);
    }
    // scrollViewWillBeginDragging may disable scrolling, which ends the drag through
    // setScrollEnabled, so both are checked before the first move.
    if (isDragging() && tracked_) {
        dragTo(touch->screenLocation());
    }
}

void ScrollView::dragTo(Point location)
{
    const Point start = tracked_->startOffset;
    const Point minimum = minimumContentOffset();
    const Point maximum = maximumContentOffset();
    const Point offset = contentOffset();
    // The offset moves against the finger's travel. Example: a start offset y of 100 with the
    // finger moving from 300 to 250 gives 150.
    const Point proposed{start.x - (location.x - tracked_->startLocation.x),
                         start.y - (location.y - tracked_->startLocation.y)};
    // An axis that cannot scroll keeps its current offset.
    applyContentOffset(
        {canScrollHorizontally() ? dragAxis(proposed.x, minimum.x, maximum.x, bounds().size.width) : offset.x,
         canScrollVertically() ? dragAxis(proposed.y, minimum.y, maximum.y, bounds().size.height) : offset.y});
}

double ScrollView::dragAxis(double proposed, double minimum, double maximum, double dimension) const
{
    if (proposed < minimum) {
        // Example: minimum 0, proposed −40 and dimension 600 give rubberBand(40, 600) ≈ 21.2, so
        // the offset is about −21.2.
        return bounces_ ? minimum - ScrollDeceleration::rubberBand(minimum - proposed, dimension) : minimum;
    }
    if (proposed > maximum) {
        return bounces_ ? maximum + ScrollDeceleration::rubberBand(proposed - maximum, dimension) : maximum;
    }
    return proposed;
}

void ScrollView::endDrag(Point velocity)
{
    // This strong reference keeps the view alive through the delegate callbacks below.
    const auto self = shared_from_this();
    // The view is set to Resting first, so if no glide starts it is at rest when the delegate
    // hears.
    motion_ = Motion::Resting;
    const bool willDecelerate = startGlide(velocity);
    if (!willDecelerate) {
        // The hold is kept when a glide starts and is released when the glide finishes.
        trackingHold_.reset();
    }
    const auto watcher = delegate();
    if (watcher) {
        watcher->scrollViewDidEndDraggingWillDecelerate(*this, willDecelerate);
    }
    // The delegate may already have stopped the glide from scrollViewDidEndDraggingWillDecelerate;
    // scrollViewWillBeginDecelerating is then skipped.
    if (willDecelerate && isDecelerating() && watcher) {
        watcher->scrollViewWillBeginDecelerating(*this);
    }
}

bool ScrollView::startGlide(Point velocity)
{
    const Point offset = contentOffset();
    if (pagingEnabled_) {
        const Point target = pageTarget(velocity);
        // A release that is already on its page needs no motion and reports no deceleration.
        if (target == offset) {
            return false;
        }
        easedMove_ = EasedMove{offset, target, Clock::now(), kPagingSeconds};
    } else {
        const Point minimum = minimumContentOffset();
        const Point maximum = maximumContentOffset();
        // Velocity on an axis that cannot scroll is zeroed, so only the other axis glides; both
        // axes share the bounce setting.
        const ScrollDeceleration::Axis x{offset.x, canScrollHorizontally() ? velocity.x : 0, minimum.x, maximum.x,
                                         bounces_};
        const ScrollDeceleration::Axis y{offset.y, canScrollVertically() ? velocity.y : 0, minimum.y, maximum.y,
                                         bounces_};
        ScrollDeceleration glide(x, y, decelerationRate_);
        // Example: a release at (3, 2) points per second inside the range is finished at once, so
        // nothing is stepped.
        if (glide.isFinished()) {
            // A view that does not bounce may have stopped at an edge.
            applyContentOffset(glide.offset());
            return false;
        }
        glide_ = glide;
    }
    motion_ = Motion::Decelerating;
    // The hold is taken when it is missing, as on the lift after a landing that stopped a glide,
    // where no drag took it.
    if (!trackingHold_) {
        trackingHold_.emplace();
    }
    startStepping();
    return true;
}

Point ScrollView::pageTarget(Point velocity) const
{
    const Point offset = contentOffset();
    const Point maximum = maximumContentOffset();
    auto axis = [](double position, double speed, double page, double limit) {
        if (page <= 0) {
            return position;
        }
        // Example with page 320 and position 400: pages is 1.25. A slow release rounds to page 1
        // (320). A speed of 300 gives floor + 1 = 2 (640), and −300 gives ceil − 1 = 1. Pages
        // count from 0 rather than from the inset minimum, and a page size of zero or less keeps
        // the position.
        const double pages = position / page;
        double index = std::round(pages);
        if (speed > kPagingFlingVelocity) {
            index = std::floor(pages) + 1;
        } else if (speed < -kPagingFlingVelocity) {
            index = std::ceil(pages) - 1;
        }
        return std::clamp(index * page, 0.0, std::max(0.0, limit));
    };
    return {axis(offset.x, velocity.x, bounds().size.width, maximum.x),
            axis(offset.y, velocity.y, bounds().size.height, maximum.y)};
}

void ScrollView::holdBackContent(const std::shared_ptr<Touch>& touch)
{
    // The content view is remembered weakly and the touch is redirected to this view, so the
    // content hears nothing until delivery.
    tracked_->delayedView = touch->view();
    touch->setView(shared_from_this());
    if (delayTimer_) {
        delayTimer_->invalidate();
    }
    std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(shared_from_this());
    delayTimer_ = Timer::create(kContentTouchDelaySeconds, false, [weak](Timer&) {
        const auto self = weak.lock();
        // The callback fires only while the view still exists and still tracks a touch; the touch
        // itself is read from tracked_ when the timer fires.
        if (!self || !self->tracked_) {
            return;
        }
        if (const auto touch = self->tracked_->touch.lock()) {
            self->deliverDelayedTouch(touch);
        }
    });
    RunLoop::main().addTimer(delayTimer_, Mode::Common);
}

void ScrollView::deliverDelayedTouch(const std::shared_ptr<Touch>& touch)
{
    // The timer is cancelled and delayedView cleared before the checks, so delivery happens at
    // most once whichever path calls first.
    if (delayTimer_) {
        delayTimer_->invalidate();
    }
    if (!tracked_) {
        return;
    }
    const auto view = tracked_->delayedView.lock();
    tracked_->delayedView.reset();
    // Nothing is delivered when the content is gone or the touch now belongs elsewhere, for
    // example after transferTouch.
    if (!view || !ownsTouch(touch)) {
        return;
    }
    // The content hears of the landing now, as if the finger had just come down.
    touch->setView(view);
    const TouchPhase phase = touch->phase();
    // The phase is made Began only for this call and then restored, so later dispatch sees the
    // touch's real phase.
    touch->setPhase(TouchPhase::Began);
    view->touchesBegan({touch});
    touch->setPhase(phase);
}

void ScrollView::applyContentOffset(Point offset)
{
    // An unchanged offset returns early, so the delegate hears scrollViewDidScroll only for real
    // movement.
    if (offset == contentOffset()) {
        return;
    }
    setBounds({offset, bounds().size});
    if (const auto watcher = delegate()) {
        watcher->scrollViewDidScroll(*this);
    }
}

void ScrollView::startStepping()
{
    // The clock is reset on every start so the first step measures from now; a timer that is still
    // valid is reused.
    lastStep_ = Clock::now();
    if (stepTimer_ && stepTimer_->isValid()) {
        return;
    }
    std::weak_ptr<ScrollView> weak = std::static_pointer_cast<ScrollView>(shared_from_this());
    stepTimer_ = Timer::create(kStepSeconds, true, [weak](Timer&) {
        if (const auto self = weak.lock()) {
            self->step();
        }
    });
    RunLoop::main().addTimer(stepTimer_, Mode::Common);
}

void ScrollView::step()
{
    // The delegate callbacks triggered by applyContentOffset could release the view, so a strong
    // reference is held for the whole step.
    const auto self = shared_from_this();
    const Clock::TimePoint now = Clock::now();
    // Measured time is used rather than kStepSeconds, so a late timer still moves the content the
    // right distance.
    const double elapsed = now - lastStep_;
    lastStep_ = now;
    if (glide_) {
        applyContentOffset(glide_->step(elapsed));
        // glide_ is checked again because scrollViewDidScroll may have called stopMotion, for
        // example through an animated setContentOffset.
        if (glide_ && glide_->isFinished()) {
            finishDeceleration();
        }
        return;
    }
    if (!easedMove_) {
        stopMotion();
        return;
    }
    // The move is copied because the delegate may replace or clear easedMove_ during
    // applyContentOffset.
    const EasedMove move = *easedMove_;
    if (now >= move.begin + move.duration) {
        applyContentOffset(move.to);
        const bool replaced = !easedMove_ || easedMove_->begin != move.begin || easedMove_->to != move.to;
        if (replaced) {
            // The delegate started another move from scrollViewDidScroll.
            return;
        }
        // An animated setContentOffset ends with the animation callback; a paging move started by
        // startGlide ends as a deceleration.
        if (motion_ == Motion::Animating) {
            finishAnimation();
        } else {
            finishDeceleration();
        }
        return;
    }
    // Example: a progress of 0.5 puts the content halfway between from and to.
    const double t = Animation::progress(AnimationCurve::EaseOut, move.begin, move.duration, now);
    applyContentOffset({move.from.x + (move.to.x - move.from.x) * t, move.from.y + (move.to.y - move.from.y) * t});
}

void ScrollView::stopMotion()
{
    if (stepTimer_) {
        stepTimer_->invalidate();
        stepTimer_.reset();
    }
    glide_.reset();
    easedMove_.reset();
    // A drag in progress keeps its Dragging state and its hold; only the timer and pending motions
    // are cleared.
    if (motion_ != Motion::Dragging) {
        motion_ = Motion::Resting;
        trackingHold_.reset();
    }
}

void ScrollView::finishDeceleration()
{
    // Stopping first means the delegate already sees isDecelerating() as false when it is told.
    stopMotion();
    if (const auto watcher = delegate()) {
        watcher->scrollViewDidEndDecelerating(*this);
    }
}

void ScrollView::finishAnimation()
{
    stopMotion();
    if (const auto watcher = delegate()) {
        watcher->scrollViewDidEndScrollingAnimation(*this);
    }
}

}
