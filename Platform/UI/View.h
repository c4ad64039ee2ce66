#pragma once

#include "Graphics/Color.h"
#include "Graphics/Geometry.h"
#include "UI/Animation.h"
#include "UI/ContentMode.h"
#include "UI/Flags.h"
#include "UI/Responder.h"
#include "UI/Transform.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// A rectangle on the screen and the base of every widget. A view has a frame
// in its superview's coordinates, bounds in its own (the bounds' origin is
// where its content scrolls to), a look (background colour, alpha, corner
// radius, border, clipping, a scale transform) and an ordered list of
// subviews, the last one in front. It owns its subviews; the superview is a
// weak back reference. The hierarchy calls the will/did-move hooks when a
// view changes superview or window, lays subviews out again through
// autoresizing when a view's size changes, and calls layoutSubviews() when a
// layout was asked for and layoutIfNeeded() runs (the renderer and the touch
// driver run it before they look at a screen).
//
// Create views with create() (or a subclass's create()): views are always
// held by std::shared_ptr. A subclass passes the Token on to View's
// constructor, so only the hierarchy can construct views.
//
// Any change that shows marks the screen for redrawing while the view is
// shown: in a window, with neither it nor a superview hidden. A change to a
// view that does not show asks for no redraw, so an idle screen stays idle. Views are used on the main thread only.
namespace kit {

class BitmapContext;
class Window;

// What a view draws into in drawRect(): the screen's bitmap, scaled to points
// and translated so that the view's bounds origin is the origin.
using GraphicsContext = BitmapContext;

// Which of a view's margins and sizes follow its superview's size.
enum class Autoresizing : unsigned {
    None = 0,
    FlexibleLeftMargin = 1u << 0,
    FlexibleWidth = 1u << 1,
    FlexibleRightMargin = 1u << 2,
    FlexibleTopMargin = 1u << 3,
    FlexibleHeight = 1u << 4,
    FlexibleBottomMargin = 1u << 5,
};

template <>
struct IsFlagSet<Autoresizing> : std::true_type {};

class View : public Responder, public std::enable_shared_from_this<View> {
protected:
    struct Token {
        explicit Token() = default;
    };

public:
    // Below this alpha a view is invisible and takes no touch.
    static constexpr double kMinimumHitAlpha = 0.01;

    static std::shared_ptr<View> create(const Rect& frame = {});

    View(Token, const Rect& frame);
    ~View() override;

    View(const View&) = delete;
    View& operator=(const View&) = delete;

    // Geometry. The frame is the bounds' size around the centre, scaled and
    // moved by the transform; setting it with a transform keeps the
    // transform and sizes the bounds to match.
    Rect frame() const;
    void setFrame(const Rect& frame);
    const Rect& bounds() const { return bounds_; }
    void setBounds(const Rect& bounds);
    Point center() const { return center_; }
    void setCenter(Point center);
    const Transform& transform() const { return transform_; }
    void setTransform(const Transform& transform);

    // Look.
    const Color& backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const Color& color);
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    bool isHidden() const { return hidden_; }
    virtual void setHidden(bool hidden);
    // In a window, with neither the view nor any superview hidden.
    bool isShownOnScreen() const;
    // Clipping to bounds and masking to bounds are one setting, as on the
    // platform, where the view's flag is its layer's.
    bool clipsToBounds() const { return clipsToBounds_; }
    void setClipsToBounds(bool clips);
    bool masksToBounds() const { return clipsToBounds_; }
    void setMasksToBounds(bool masks) { setClipsToBounds(masks); }
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    const Color& borderColor() const { return borderColor_; }
    void setBorderColor(const Color& color);
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode);

    // Touch handling.
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled) { userInteractionEnabled_ = enabled; }
    // True when the view takes touches now: interactive, shown, visible and
    // not in an animation that keeps touches away.
    bool takesTouches() const;

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // The receiver when its tag matches, else the first match among the
    // subviews, depth first in subview order; nullptr when none.
    std::shared_ptr<View> viewWithTag(int tag);

    // Hierarchy.
    std::shared_ptr<View> superview() const { return superview_.lock(); }
    const std::vector<std::shared_ptr<View>>& subviews() const { return subviews_; }
    // The window at the root of the hierarchy, if the root is one.
    virtual std::shared_ptr<Window> window() const;
    // Adding a view that has another superview moves it; adding a view that
    // is already a subview brings it to the front.
    void addSubview(const std::shared_ptr<View>& view);
    void insertSubviewAt(const std::shared_ptr<View>& view, std::size_t index);
    // A sibling that is not a subview of the receiver adds the view in front.
    void insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling);
    void bringSubviewToFront(const std::shared_ptr<View>& view);
    void sendSubviewToBack(const std::shared_ptr<View>& view);
    void exchangeSubviews(std::size_t first, std::size_t second);
    void removeFromSuperview();
    bool isDescendantOf(const View& ancestor) const;

    // Hooks, called around changes of superview and window.
    virtual void willMoveToSuperview(const std::shared_ptr<View>& /*newSuperview*/) {}
    virtual void didMoveToSuperview() {}
    virtual void willMoveToWindow(const std::shared_ptr<Window>& /*newWindow*/) {}
    virtual void didMoveToWindow() {}
    virtual void didAddSubview(const std::shared_ptr<View>& /*subview*/) {}
    virtual void willRemoveSubview(const std::shared_ptr<View>& /*subview*/) {}

    // Layout.
    Autoresizing autoresizingMask() const { return autoresizingMask_; }
    void setAutoresizingMask(Autoresizing mask) { autoresizingMask_ = mask; }
    bool autoresizesSubviews() const { return autoresizesSubviews_; }
    void setAutoresizesSubviews(bool autoresizes) { autoresizesSubviews_ = autoresizes; }
    virtual void layoutSubviews() {}
    void setNeedsLayout();
    bool needsLayout() const { return needsLayout_; }
    // Runs layoutSubviews() where a layout was asked for: in this view, then
    // in its subviews in order, depth first. A new view, a view whose bounds
    // changed and a view that gained a subview all ask for one.
    void layoutIfNeeded();
    // The size the view would like within `size`; a plain view keeps its own.
    virtual Size sizeThatFits(Size size) const;
    // Resizes the bounds to sizeThatFits(bounds size), keeping the frame's origin.
    void sizeToFit();

    // Drawing. drawRect() draws the view's own content above its background
    // and below its subviews; `rect` is the part of the bounds to draw.
    virtual void drawRect(GraphicsContext& context, const Rect& rect);
    void setNeedsDisplay();

    // Coordinates. A null view stands for the window's coordinates (the
    // screen's when the view is in no window).
    Point convertPointTo(Point point, const View* view) const;
    Point convertPointFrom(Point point, const View* view) const;
    Rect convertRectTo(const Rect& rect, const View* view) const;
    Rect convertRectFrom(const Rect& rect, const View* view) const;
    // Between this view and the screen (the coordinates windows are placed in).
    Point convertPointToScreen(Point point) const;
    Point convertPointFromScreen(Point point) const;

    // Hit testing. hitTest() answers the deepest view under `point` (in the
    // receiver's coordinates) that takes touches: subviews front to back,
    // then the receiver. A point outside the receiver reaches none of its
    // subviews, even those that stick out of it.
    virtual std::shared_ptr<View> hitTest(Point point);
    virtual bool pointInside(Point point) const;

    // The responder chain: the view's controller when it has one, else its superview.
    std::shared_ptr<Responder> nextResponder() const override;
    // Set by the controller that owns this view as its main view.
    void setController(std::weak_ptr<Responder> controller) { controller_ = std::move(controller); }

    // A view that returns true sees every touch delivered to one of its
    // descendants, before the descendant does, through
    // descendantTouchChanged(). It may then take the touch over with
    // TouchDispatcher::transferTouch() (a scroll view that starts dragging).
    virtual bool observesDescendantTouches() const { return false; }
    virtual void descendantTouchChanged(const std::shared_ptr<Touch>& /*touch*/) {}

    // Animations (see Animation for what they promise).
    static void animate(double duration, std::function<void()> animations,
                        std::function<void(bool finished)> completion = {});
    static void animate(double duration, double delay, AnimationOptions options, std::function<void()> animations,
                        std::function<void(bool finished)> completion = {});
    static void beginAnimations(std::string name) { Animation::beginAnimations(std::move(name)); }
    static void setAnimationDuration(double seconds) { Animation::setAnimationDuration(seconds); }
    static void setAnimationDelay(double seconds) { Animation::setAnimationDelay(seconds); }
    static void setAnimationCurve(AnimationCurve curve) { Animation::setAnimationCurve(curve); }
    static void setAnimationDelegate(std::weak_ptr<AnimationDelegate> delegate)
    {
        Animation::setAnimationDelegate(std::move(delegate));
    }
    static void commitAnimations() { Animation::commitAnimations(); }

    // What shows at `now`: the model values, or for properties in flight the
    // values in between.
    struct Presentation {
        Point center;
        Rect bounds;
        double alpha;
        Color backgroundColor;
        Transform transform;
    };
    Presentation presentation(double now) const;
    bool isAnimating() const { return !flights_.empty(); }
    const std::vector<PropertyFlight>& flights() const { return flights_; }
    std::vector<PropertyFlight>& mutableFlights() { return flights_; }

protected:
    // Marks the screen for redrawing when the view is shown.
    void markChanged() const;

private:
    bool superviewsShown() const;
    void insertSubview(const std::shared_ptr<View>& view, std::size_t index);
    void detachFromSuperview(const std::shared_ptr<Window>& newWindow);
    static void notifyWillMoveToWindow(View& view, const std::shared_ptr<Window>& window);
    static void notifyDidMoveToWindow(View& view);
    void resizeSubviews(Size oldSize);
    void autoresize(Size oldSuperSize, Size newSuperSize);
    Point pointToSuperview(Point point) const;
    Point pointFromSuperview(Point point) const;
    Point convertPointToRoot(Point point, const View*& root) const;
    Point convertPointFromRoot(Point point) const;

    Point center_;
    Rect bounds_;
    Transform transform_;
    Color backgroundColor_ = Color::clear();
    double alpha_ = 1;
    bool hidden_ = false;
    bool clipsToBounds_ = false;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    Color borderColor_ = Color::black();
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    bool userInteractionEnabled_ = true;
    int tag_ = 0;
    Autoresizing autoresizingMask_ = Autoresizing::None;
    bool autoresizesSubviews_ = true;
    bool needsLayout_ = false;
    std::weak_ptr<View> superview_;
    std::vector<std::shared_ptr<View>> subviews_;
    std::weak_ptr<Responder> controller_;
    std::vector<PropertyFlight> flights_;
};

}
