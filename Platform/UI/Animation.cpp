/*
 * Keeps a stack of open animations and turns each property change made while one is open into a
 * flight on the view, tied to a shared AnimationRun. Committing pops the innermost animation and
 * schedules its end on the main run loop; a later animation that takes over a property interrupts
 * the earlier run. finish() is the one place a run ends: it strips the run's flights from views
 * that still exist, asks for a redraw, then calls the completion and the delegate. A generation
 * number lets reset() turn every end already queued into a no-op.
 */
#include "UI/Animation.h"

#include "Foundation/Clock.h"
#include "Foundation/RunLoop.h"
#include "UI/Screen.h"
#include "UI/View.h"

#include <algorithm>
#include <vector>

namespace kit {

// What one animation needs until it completes. Shared by the flights it
// started on views and by the block that ends it on the run loop.
struct AnimationRun {
    std::function<void(bool)> completion;
    std::string name;
    std::weak_ptr<AnimationDelegate> delegate;
    // Each view and property this run gave a flight to, so finish() can find and remove them.
    std::vector<std::pair<std::weak_ptr<View>, AnimatedProperty>> changed;
    // Flights of this run still on views; when interruptions bring it to zero the run ends early.
    int propertiesInFlight = 0;
    bool interrupted = false;
    // Set by the first finish; any later queued end of the same run returns at once.
    bool done = false;
    // The State generation the run opened in; after reset() the mismatch stops it from finishing.
    unsigned generation = 0;
};

namespace {

// An animation between its start (animate() or beginAnimations()) and its
// commit: the changes made meanwhile become its flights.
struct OpenAnimation {
    double duration = Animation::kDefaultDurationSeconds;
    double delay = 0;
    AnimationCurve curve = AnimationCurve::EaseInOut;
    AnimationOptions options = AnimationOptions::None;
    std::shared_ptr<AnimationRun> run;
};

struct State {
    std::vector<OpenAnimation> open;
    bool enabled = true;
    // Runs opened and not yet finished, as inFlightCount() reports.
    int inFlight = 0;
    unsigned generation = 1;
};

State& state()
{
    static State instance;
    return instance;
}

AnimationCurve curveOf(AnimationOptions options)
{
    // Masking drops the non-curve bits first: AllowUserInteraction | CurveEaseOut is 0x2 |
    // 0x20000, which masks to 0x20000 and gives EaseOut. Both curve bits set is CurveLinear;
    // neither set is EaseInOut.
    const auto curveBits = options & (AnimationOptions::CurveEaseIn | AnimationOptions::CurveEaseOut);
    if (curveBits == AnimationOptions::CurveLinear) {
        return AnimationCurve::Linear;
    }
    if (curveBits == AnimationOptions::CurveEaseIn) {
        return AnimationCurve::EaseIn;
    }
    if (curveBits == AnimationOptions::CurveEaseOut) {
        return AnimationCurve::EaseOut;
    }
    return AnimationCurve::EaseInOut;
}

void finish(const std::shared_ptr<AnimationRun>& run, bool finished)
{
    // An interrupted run can have two ends queued, one from interrupt() and one from commit();
    // only the first does anything.
    if (run->done || run->generation != state().generation) {
        return;
    }
    run->done = true;
    --state().inFlight;
    for (const auto& [weakView, property] : run->changed) {
        if (auto view = weakView.lock()) {
            auto& flights = view->mutableFlights();
            // Only this run's flights go; flights of other runs on the same view stay.
            std::erase_if(flights, [&](const PropertyFlight& flight) { return flight.run == run; });
        }
    }
    run->changed.clear();
    Screen::main().setNeedsRedraw();
    if (run->completion) {
        run->completion(finished);
    }
    if (auto delegate = run->delegate.lock()) {
        delegate->animationDidStop(run->name, finished);
    }
}

void finishLater(const std::shared_ptr<AnimationRun>& run, double delaySeconds)
{
    // The run is captured so it lives until the block runs; finished is read then, so an
    // interruption after scheduling still reports false.
    RunLoop::main().perform([run] { finish(run, !run->interrupted); }, delaySeconds, Mode::Common);
}

void interrupt(const std::shared_ptr<AnimationRun>& run)
{
    run->interrupted = true;
    // When later animations have taken every property, the run ends on the next turn with finished
    // = false rather than at its own end.
    if (--run->propertiesInFlight == 0) {
        finishLater(run, 0);
    }
}

AnimatedValue currentValue(const View& view, AnimatedProperty property)
{
    const auto shown = view.presentation(Clock::now());
    switch (property) {
    case AnimatedProperty::Center:
        return shown.center;
    case AnimatedProperty::Bounds:
        return shown.bounds;
    case AnimatedProperty::Alpha:
        return shown.alpha;
    case AnimatedProperty::BackgroundColor:
        return shown.backgroundColor;
    case AnimatedProperty::Transform:
        return shown.transform;
    }
    // Reached only for a value outside the enumeration.
    return shown.alpha;
}

void open(OpenAnimation animation)
{
    animation.run->generation = state().generation;
    ++state().inFlight;
    state().open.push_back(std::move(animation));
}

void commit()
{
    auto& openAnimations = state().open;
    if (openAnimations.empty()) {
        return;
    }
    const OpenAnimation animation = std::move(openAnimations.back());
    openAnimations.pop_back();
    const auto& run = animation.run;
    // Nothing recorded and not interrupted (no change, zero duration, animations disabled):
    // completes next turn with true. Flights left: ends after delay plus duration. Interrupted
    // down to none: interrupt() has already queued the end.
    if (run->propertiesInFlight == 0 && !run->interrupted) {
        finishLater(run, 0);
    } else if (run->propertiesInFlight > 0) {
        finishLater(run, animation.delay + animation.duration);
    }
}

}

void Animation::animate(double duration, double delay, AnimationOptions options, std::function<void()> animations,
                        std::function<void(bool)> completion)
{
    auto run = std::make_shared<AnimationRun>();
    run->completion = std::move(completion);
    // Negative times clamp to 0. The animation is opened before the block runs so the block's
    // changes become its flights; an animate call nested in the block pushes its own entry on top.
    open({std::max(0.0, duration), std::max(0.0, delay), curveOf(options), options, run});
    if (animations) {
        animations();
    }
    commit();
}

void Animation::beginAnimations(std::string name)
{
    auto run = std::make_shared<AnimationRun>();
    run->name = std::move(name);
    open({kDefaultDurationSeconds, 0, AnimationCurve::EaseInOut, AnimationOptions::None, run});
}

void Animation::setAnimationDuration(double seconds)
{
    // These setters change only the innermost open animation and do nothing when none is open.
    if (!state().open.empty()) {
        state().open.back().duration = std::max(0.0, seconds);
    }
}

void Animation::setAnimationDelay(double seconds)
{
    if (!state().open.empty()) {
        state().open.back().delay = std::max(0.0, seconds);
    }
}

void Animation::setAnimationCurve(AnimationCurve curve)
{
    if (!state().open.empty()) {
        state().open.back().curve = curve;
    }
}

void Animation::setAnimationDelegate(std::weak_ptr<AnimationDelegate> delegate)
{
    if (!state().open.empty()) {
        state().open.back().run->delegate = std::move(delegate);
    }
}

void Animation::commitAnimations()
{
    commit();
}

void Animation::setAnimationsEnabled(bool enabled)
{
    state().enabled = enabled;
}

bool Animation::areAnimationsEnabled()
{
    return state().enabled;
}

void Animation::performWithoutAnimation(const std::function<void()>& changes)
{
    // Restores the earlier flag instead of setting true, so a call nested in a disabled region
    // leaves animations disabled.
    const bool wasEnabled = state().enabled;
    state().enabled = false;
    changes();
    state().enabled = wasEnabled;
}

void Animation::willChange(View& view, AnimatedProperty property, const AnimatedValue& from)
{
    auto& openAnimations = state().open;
    if (openAnimations.empty() || !state().enabled) {
        return;
    }
    const OpenAnimation& animation = openAnimations.back();
    // With zero duration no flight is recorded, so commit() sees none and completes next turn.
    if (animation.duration <= 0) {
        return;
    }
    auto& flights = view.mutableFlights();
    const auto existing = std::find_if(flights.begin(), flights.end(),
                                       [&](const PropertyFlight& flight) { return flight.property == property; });
    AnimatedValue start = from;
    if (existing != flights.end()) {
        // A second change in the same animation keeps the first flight, so the view animates from
        // the value before the first change.
        if (existing->run == animation.run) {
            return;
        }
        if (hasFlag(animation.options, AnimationOptions::BeginFromCurrentState)) {
            start = currentValue(view, property);
        }
        // The old run loses this property: its flight goes and interrupt() may end it early.
        const auto interrupted = existing->run;
        flights.erase(existing);
        interrupt(interrupted);
    }
    const double now = Clock::now();
    // The flight begins after the delay and holds the run, so finish() can find it by pointer.
    flights.push_back({property, start, now + animation.delay, animation.duration, animation.curve,
                       hasFlag(animation.options, AnimationOptions::AllowUserInteraction), animation.run});
    ++animation.run->propertiesInFlight;
    // The view is held weakly; finish() skips views that are gone.
    animation.run->changed.emplace_back(view.weak_from_this(), property);
}

int Animation::inFlightCount()
{
    return state().inFlight;
}

double Animation::progress(AnimationCurve curve, double begin, double duration, double now)
{
    // A flight with no duration shows its end value.
    if (duration <= 0) {
        return 1;
    }
    const double t = std::clamp((now - begin) / duration, 0.0, 1.0);
    switch (curve) {
    case AnimationCurve::Linear:
        return t;
    case AnimationCurve::EaseIn:
        return t * t;
    case AnimationCurve::EaseOut:
        return 1 - (1 - t) * (1 - t);
    case AnimationCurve::EaseInOut:
        // At t = 0.25 EaseIn gives 0.0625, EaseOut 0.4375 and EaseInOut 0.15625; all curves meet
        // at 0 and 1, and EaseInOut passes 0.5 at t = 0.5.
        return t * t * (3 - 2 * t);
    }
    return t;
}

void Animation::reset()
{
    state().open.clear();
    state().enabled = true;
    state().inFlight = 0;
    // Bumping the generation makes the ends already queued on the run loop return without calling
    // anyone.
    ++state().generation;
}

}
