#pragma once

#include "Graphics/Color.h"
#include "Graphics/Geometry.h"
#include "UI/Flags.h"
#include "UI/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <variant>

// View animations on the main run loop's clock. The model changes at once:
// an animation block (or the changes between beginAnimations and
// commitAnimations) sets a view's frame, alpha, colour or transform to its end
// state immediately, so layouts and tests read end states right away. What
// the animation adds is time: the view remembers where each animated property
// came from, so the renderer can draw the values in between (and hit testing
// can skip a view in flight), and the completion, or the delegate's
// animationDidStop, runs on the run loop in Mode::Common once the delay and
// duration have passed.
//
// An animation is interrupted when a later animation animates one of the
// same properties of the same view. Its completion then gets finished =
// false: on the next turn of the loop when the later animations took over
// every property it animated, else at its own end. An animation that changed
// nothing (or had no duration) completes on the next turn with finished =
// true, as the platform does.
//
// Main thread only.
namespace kit {

class View;

enum class AnimationCurve { EaseInOut, EaseIn, EaseOut, Linear };

enum class AnimationOptions : unsigned {
    None = 0,
    // Views in flight keep taking touches (by default they take none).
    AllowUserInteraction = 1u << 1,
    // Starts from what shows now rather than from the model value; with
    // end states set at once the two are the same here.
    BeginFromCurrentState = 1u << 2,
    CurveEaseInOut = 0,
    CurveEaseIn = 1u << 16,
    CurveEaseOut = 2u << 16,
    CurveLinear = 3u << 16,
};

template <>
struct IsFlagSet<AnimationOptions> : std::true_type {};

// Receives the end of a named animation (beginAnimations/commitAnimations).
class AnimationDelegate {
public:
    virtual ~AnimationDelegate() = default;
    virtual void animationDidStop(const std::string& name, bool finished) = 0;
};

// The properties of a view that animate.
enum class AnimatedProperty { Center, Bounds, Alpha, BackgroundColor, Transform };

using AnimatedValue = std::variant<Point, Rect, double, Color, Transform>;

struct AnimationRun;

// One property of one view in flight: where it came from and when. The model
// value is where it goes.
struct PropertyFlight {
    AnimatedProperty property;
    AnimatedValue from;
    double begin;
    double duration;
    AnimationCurve curve;
    bool allowsInteraction;
    std::shared_ptr<AnimationRun> run;
};

class Animation {
public:
    static constexpr double kDefaultDurationSeconds = 0.2;

    static void animate(double duration, double delay, AnimationOptions options, std::function<void()> animations,
                        std::function<void(bool finished)> completion);

    static void beginAnimations(std::string name);
    static void setAnimationDuration(double seconds);
    static void setAnimationDelay(double seconds);
    static void setAnimationCurve(AnimationCurve curve);
    static void setAnimationDelegate(std::weak_ptr<AnimationDelegate> delegate);
    static void commitAnimations();

    // With animations disabled every change is immediate and no view
    // records a flight; completions still run on the next turn.
    static void setAnimationsEnabled(bool enabled);
    static bool areAnimationsEnabled();
    static void performWithoutAnimation(const std::function<void()>& changes);

    // Called by View before an animatable property changes, with its value
    // before the change. Inside an open animation the view records a flight.
    static void willChange(View& view, AnimatedProperty property, const AnimatedValue& from);

    // The animations that have not completed yet.
    static int inFlightCount();

    // The fraction (0 to 1, after the curve) of a flight at `now`.
    static double progress(AnimationCurve curve, double begin, double duration, double now);

    // Forgets every open and running animation; tests call it between cases.
    static void reset();
};

}
