/*
 * Implements View's geometry, subview tree, autoresizing, layout passes, coordinate conversion,
 * hit testing and animated presentation. The frame is never stored: it is derived from the centre,
 * the bounds and a scale-and-translate transform. Moving a view in the tree runs hooks in a fixed
 * order: will-move-to-superview, will-move-to-window over the moved subtree, the old superview's
 * willRemoveSubview, the list change, then the matching did hooks. Loops that call overridable
 * code walk a copy of the subview list, so a hook may change the tree while it runs. Setters that
 * change what shows end in markChanged().
 */
#include "UI/View.h"

#include "UI/Screen.h"
#include "UI/Window.h"

#include <algorithm>
#include <limits>
#include <cmath>

namespace kit {

namespace {

// Shares a change of the superview's length among the flexible parts of one
// axis (leading margin, length, trailing margin) in proportion to their
// current sizes, or evenly when those are all zero.
void resizeAxis(double& origin, double& length, double oldSuper, double newSuper, bool flexibleLeading,
                bool flexibleLength, bool flexibleTrailing)
{
    // Worked example: the superview grows from 300 to 400 (delta 100), the view has origin 50 and
    // length 100, so the trailing margin is 150. With width and right margin flexible, total is
    // 250, the length gets 40 and the trailing margin the other 60. The origin stays 50 and the
    // new trailing margin is 400 - 50 - 140 = 210.
    const double delta = newSuper - oldSuper;
    const double leading = origin;
    // The trailing margin is never written back: it takes whatever the leading and length shares
    // leave of delta.
    const double trailing = oldSuper - origin - length;
    const int flexibleCount = int(flexibleLeading) + int(flexibleLength) + int(flexibleTrailing);
    if (flexibleCount == 0 || delta == 0) {
        return;
    }
    double total = 0;
    total += flexibleLeading ? std::abs(leading) : 0;
    total += flexibleLength ? std::abs(length) : 0;
    total += flexibleTrailing ? std::abs(trailing) : 0;
    auto share = [&](bool flexible, double part) {
        if (!flexible) {
            return 0.0;
        }
        // With total 0, each flexible part gets an equal share. For example, two flexible parts of
        // size zero and a delta of 10 give 5 each.
        return total > 0 ? delta * std::abs(part) / total : delta / flexibleCount;
    };
    const double leadingShare = share(flexibleLeading, leading);
    const double lengthShare = share(flexibleLength, length);
    origin += leadingShare;
    length += lengthShare;
}

double lerp(double from, double to, double t)
{
    // t = 0 gives `from` and t = 1 gives `to`; the value is not clamped to that range.
    return from + (to - from) * t;
}

Point lerp(Point from, Point to, double t)
{
    return {lerp(from.x, to.x, t), lerp(from.y, to.y, t)};
}

Rect lerp(const Rect& from, const Rect& to, double t)
{
    return {lerp(from.origin, to.origin, t), Size{lerp(from.size.width, to.size.width, t),
                                                  lerp(from.size.height, to.size.height, t)}};
}

Color lerp(const Color& from, const Color& to, double t)
{
    // Channels are blended on the 0-255 scale and alpha on its own scale, then rebuilt through
    // Color::rgba.
    return Color::rgba(lerp(from.red255(), to.red255(), t), lerp(from.green255(), to.green255(), t),
                       lerp(from.blue255(), to.blue255(), t), lerp(from.alpha(), to.alpha(), t));
}

Transform lerp(const Transform& from, const Transform& to, double t)
{
    return {lerp(from.scaleX, to.scaleX, t), lerp(from.scaleY, to.scaleY, t), lerp(from.translateX, to.translateX, t),
            lerp(from.translateY, to.translateY, t)};
}

template <class T>
void interpolate(T& model, const AnimatedValue& from, double t)
{
    if (const T* start = std::get_if<T>(&from)) {
        // The start value is the one stored in the flight and the end value is the model, so t = 0
        // shows the old value and t = 1 the current one. A flight whose variant holds another type
        // leaves the model as it is.
        model = lerp(*start, model, t);
    }
}

}

std::shared_ptr<View> View::create(const Rect& frame)
{
    // Token is protected, so only View and its subclasses can build one; make_shared still needs a
    // public constructor to call.
    return std::make_shared<View>(Token{}, frame);
}

// The bounds origin starts at zero and only the frame's size and centre are kept. A new view asks
// for layout, so the first layoutIfNeeded() pass reaches it.
View::View(Token, const Rect& frame)
    : center_(frame.center()), bounds_(0, 0, frame.width(), frame.height()), needsLayout_(true)
{
}

View::~View() = default;

Rect View::frame() const
{
    // Example: bounds 100x50, scale 2, centre (50,50) and translateX 10 give a frame of (-40, 0,
    // 200, 100).
    const double width = bounds_.size.width * std::abs(transform_.scaleX);
    const double height = bounds_.size.height * std::abs(transform_.scaleY);
    const double midX = center_.x + transform_.translateX;
    const double midY = center_.y + transform_.translateY;
    return {midX - width / 2, midY - height / 2, width, height};
}

void View::setFrame(const Rect& frame)
{
    const Rect f = frame.standardized();
    Size size = bounds_.size;
    // A zero scale cannot be divided out, so that axis keeps its current bounds size.
    if (transform_.scaleX != 0) {
        size.width = f.size.width / std::abs(transform_.scaleX);
    }
    if (transform_.scaleY != 0) {
        size.height = f.size.height / std::abs(transform_.scaleY);
    }
    // The translation is taken back out so that frame() reproduces the given frame's middle.
    setCenter({f.midX() - transform_.translateX, f.midY() - transform_.translateY});
    setBounds({bounds_.origin, size});
}

void View::setBounds(const Rect& bounds)
{
    if (bounds == bounds_) {
        return;
    }
    // Animation receives the old value before it is replaced.
    Animation::willChange(*this, AnimatedProperty::Bounds, bounds_);
    const Size oldSize = bounds_.size;
    bounds_ = bounds;
    // A change to the bounds origin alone (scrolling) moves no subview; only a change of size
    // autoresizes them.
    if (oldSize != bounds_.size) {
        resizeSubviews(oldSize);
    }
    setNeedsLayout();
    markChanged();
}

void View::setCenter(Point center)
{
    if (center == center_) {
        return;
    }
    Animation::willChange(*this, AnimatedProperty::Center, center_);
    center_ = center;
    markChanged();
}

void View::setTransform(const Transform& transform)
{
    if (transform == transform_) {
        return;
    }
    Animation::willChange(*this, AnimatedProperty::Transform, transform_);
    transform_ = transform;
    markChanged();
}

void View::setBackgroundColor(const Color& color)
{
    Animation::willChange(*this, AnimatedProperty::BackgroundColor, backgroundColor_);
    backgroundColor_ = color;
    markChanged();
}

void View::setAlpha(double alpha)
{
    Animation::willChange(*this, AnimatedProperty::Alpha, alpha_);
    alpha_ = std::clamp(alpha, 0.0, 1.0);
    markChanged();
}

void View::setHidden(bool hidden)
{
    if (hidden == hidden_) {
        return;
    }
    hidden_ = hidden;
    // markChanged() cannot be used here: after hiding, hidden_ is already true, so
    // isShownOnScreen() would be false and the now-empty area would not be redrawn.
    if (window() && superviewsShown()) {
        Screen::main().setNeedsRedraw();
    }
}

bool View::isShownOnScreen() const
{
    return !hidden_ && window() && superviewsShown();
}

bool View::superviewsShown() const
{
    for (auto view = superview(); view; view = view->superview()) {
        if (view->isHidden()) {
            return false;
        }
    }
    return true;
}

void View::setClipsToBounds(bool clips)
{
    clipsToBounds_ = clips;
    markChanged();
}

void View::setCornerRadius(double radius)
{
    cornerRadius_ = std::max(0.0, radius);
    markChanged();
}

void View::setBorderWidth(double width)
{
    borderWidth_ = std::max(0.0, width);
    markChanged();
}

void View::setBorderColor(const Color& color)
{
    borderColor_ = color;
    markChanged();
}

void View::setContentMode(ContentMode mode)
{
    contentMode_ = mode;
    markChanged();
}

bool View::takesTouches() const
{
    if (!userInteractionEnabled_ || hidden_ || alpha_ < kMinimumHitAlpha) {
        return false;
    }
    // With no flights, all_of returns true, so a view that is not animating takes touches if the
    // checks above pass.
    return std::all_of(flights_.begin(), flights_.end(),
                       [](const PropertyFlight& flight) { return flight.allowsInteraction; });
}

std::shared_ptr<View> View::viewWithTag(int tag)
{
    if (tag_ == tag) {
        // The default tag is 0, so viewWithTag(0) matches any view whose tag was never set.
        return shared_from_this();
    }
    for (const auto& subview : subviews_) {
        if (auto found = subview->viewWithTag(tag)) {
            return found;
        }
    }
    return nullptr;
}

std::shared_ptr<Window> View::window() const
{
    const auto superview = superview_.lock();
    // Climbs to the root of the tree; a root without a superview answers nullptr here unless an
    // override answers differently.
    return superview ? superview->window() : nullptr;
}

void View::addSubview(const std::shared_ptr<View>& view)
{
    // The end as it is when the view goes in: a will-move hook may add
    // siblings first (a panel adds its backdrop), and those stay below it.
    insertSubview(view, std::numeric_limits<std::size_t>::max());
}

void View::insertSubviewAt(const std::shared_ptr<View>& view, std::size_t index)
{
    insertSubview(view, index);
}

void View::insertSubviewBelow(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling)
{
    // Uses pointer identity: the sibling must be this exact object in the receiver's list.
    const auto at = std::find(subviews_.begin(), subviews_.end(), sibling);
    if (at == subviews_.end()) {
        addSubview(view);
        return;
    }
    insertSubview(view, std::size_t(at - subviews_.begin()));
}

void View::insertSubviewAbove(const std::shared_ptr<View>& view, const std::shared_ptr<View>& sibling)
{
    const auto at = std::find(subviews_.begin(), subviews_.end(), sibling);
    if (at == subviews_.end()) {
        addSubview(view);
        return;
    }
    insertSubview(view, std::size_t(at - subviews_.begin()) + 1);
}

void View::bringSubviewToFront(const std::shared_ptr<View>& view)
{
    const auto at = std::find(subviews_.begin(), subviews_.end(), view);
    if (at == subviews_.end()) {
        return;
    }
    // Moves the view to the end and keeps the others in their relative order.
    std::rotate(at, at + 1, subviews_.end());
    markChanged();
}

void View::sendSubviewToBack(const std::shared_ptr<View>& view)
{
    const auto at = std::find(subviews_.begin(), subviews_.end(), view);
    if (at == subviews_.end()) {
        return;
    }
    // Moves the view to index 0 and keeps the others in their relative order.
    std::rotate(subviews_.begin(), at, at + 1);
    markChanged();
}

void View::exchangeSubviews(std::size_t first, std::size_t second)
{
    // Out-of-range indices are ignored rather than reported.
    if (first >= subviews_.size() || second >= subviews_.size()) {
        return;
    }
    std::swap(subviews_[first], subviews_[second]);
    markChanged();
}

void View::insertSubview(const std::shared_ptr<View>& view, std::size_t index)
{
    // Refuses a null view, the receiver itself, and any ancestor of the receiver, because adding
    // one of those would make the tree a cycle.
    if (!view || view.get() == this || isDescendantOf(*view)) {
        return;
    }
    const auto self = shared_from_this();
    const auto oldSuperview = view->superview();
    if (oldSuperview == self) {
        const auto at = std::find(subviews_.begin(), subviews_.end(), view);
        const std::size_t from = std::size_t(at - subviews_.begin());
        subviews_.erase(at);
        // The erase above shifts later items down by one, so the target index shrinks with them.
        // Example: [A,B,C] with A moved to index 3 gives from 0, [B,C] and to = min(2,2) = 2,
        // which yields [B,C,A]. The addSubview index (the size_t maximum) ends up at the end.
        const std::size_t to = std::min(index > from ? index - 1 : index, subviews_.size());
        subviews_.insert(subviews_.begin() + std::ptrdiff_t(to), view);
        markChanged();
        return;
    }
    const auto oldWindow = view->window();
    const auto newWindow = window();
    // The old and new windows are read before any hook runs, so the window hooks reflect the state
    // from before the move.
    const bool windowChanges = oldWindow != newWindow;

    view->willMoveToSuperview(self);
    if (windowChanges) {
        notifyWillMoveToWindow(*view, newWindow);
    }
    if (oldSuperview) {
        oldSuperview->willRemoveSubview(view);
        auto& siblings = oldSuperview->subviews_;
        siblings.erase(std::find(siblings.begin(), siblings.end(), view));
        oldSuperview->markChanged();
    }
    // The index is clamped against the size read after the hooks, so siblings that a will-move
    // hook added stay below the view.
    subviews_.insert(subviews_.begin() + std::ptrdiff_t(std::min(index, subviews_.size())), view);
    // superview_ is set before didMoveToSuperview(), so the hook already sees the new parent and
    // window.
    view->superview_ = self;
    view->didMoveToSuperview();
    if (windowChanges) {
        notifyDidMoveToWindow(*view);
    }
    didAddSubview(view);
    setNeedsLayout();
    markChanged();
}

void View::removeFromSuperview()
{
    const auto superview = superview_.lock();
    if (!superview) {
        return;
    }
    // The superview's list may hold the only owning reference, so `self` keeps the view alive
    // after the erase. `superview` likewise keeps the parent alive until its markChanged() runs.
    const auto self = shared_from_this();
    const auto oldWindow = window();
    willMoveToSuperview(nullptr);
    if (oldWindow) {
        notifyWillMoveToWindow(*this, nullptr);
    }
    superview->willRemoveSubview(self);
    auto& siblings = superview->subviews_;
    const auto at = std::find(siblings.begin(), siblings.end(), self);
    if (at != siblings.end()) {
        siblings.erase(at);
    }
    // The back reference is cleared before the did hooks, so in them superview() and window()
    // already answer nullptr.
    superview_.reset();
    didMoveToSuperview();
    if (oldWindow) {
        notifyDidMoveToWindow(*this);
    }
    superview->markChanged();
}

bool View::isDescendantOf(const View& ancestor) const
{
    for (auto view = shared_from_this(); view; view = view->superview()) {
        if (view.get() == &ancestor) {
            return true;
        }
    }
    return false;
}

void View::notifyWillMoveToWindow(View& view, const std::shared_ptr<Window>& window)
{
    view.willMoveToWindow(window);
    // Copies the list so a hook that adds or removes subviews does not break the iteration.
    const auto subviews = view.subviews_;
    for (const auto& subview : subviews) {
        notifyWillMoveToWindow(*subview, window);
    }
}

void View::notifyDidMoveToWindow(View& view)
{
    view.didMoveToWindow();
    const auto subviews = view.subviews_;
    for (const auto& subview : subviews) {
        notifyDidMoveToWindow(*subview);
    }
}

void View::setNeedsLayout()
{
    needsLayout_ = true;
    markChanged();
}

void View::layoutIfNeeded()
{
    const auto self = shared_from_this();
    if (needsLayout_) {
        // The flag is cleared before layoutSubviews(), so a setNeedsLayout() made during the
        // layout stays set for the next pass instead of being lost.
        needsLayout_ = false;
        layoutSubviews();
    }
    // The list is copied after the layout, so subviews added by layoutSubviews() are laid out in
    // the same pass.
    const auto subviews = subviews_;
    for (const auto& subview : subviews) {
        subview->layoutIfNeeded();
    }
}

Size View::sizeThatFits(Size) const
{
    return bounds_.size;
}

void View::sizeToFit()
{
    // Example: the frame origin is (10,10) and the view grows from 20 to 40 wide around an
    // unchanged centre, so the origin moves to 0. The centre then moves back by 10, giving the
    // origin (10,10) again.
    const Point origin = frame().origin;
    setBounds({bounds_.origin, sizeThatFits(bounds_.size)});
    const Point moved = frame().origin;
    setCenter({center_.x + origin.x - moved.x, center_.y + origin.y - moved.y});
}

void View::resizeSubviews(Size oldSize)
{
    if (!autoresizesSubviews_) {
        return;
    }
    const auto subviews = subviews_;
    for (const auto& subview : subviews) {
        subview->autoresize(oldSize, bounds_.size);
    }
}

void View::autoresize(Size oldSuperSize, Size newSuperSize)
{
    const auto mask = autoresizingMask_;
    // With no flexible part the frame stays unchanged and setFrame() is never called.
    if (isEmpty(mask)) {
        return;
    }
    Rect f = frame();
    resizeAxis(f.origin.x, f.size.width, oldSuperSize.width, newSuperSize.width,
               hasFlag(mask, Autoresizing::FlexibleLeftMargin), hasFlag(mask, Autoresizing::FlexibleWidth),
               hasFlag(mask, Autoresizing::FlexibleRightMargin));
    resizeAxis(f.origin.y, f.size.height, oldSuperSize.height, newSuperSize.height,
               hasFlag(mask, Autoresizing::FlexibleTopMargin), hasFlag(mask, Autoresizing::FlexibleHeight),
               hasFlag(mask, Autoresizing::FlexibleBottomMargin));
    // Goes through setFrame(), so a transform is kept and the resize recurses into this view's own
    // subviews.
    setFrame(f);
}

void View::drawRect(GraphicsContext&, const Rect&) {}

void View::setNeedsDisplay()
{
    markChanged();
}

void View::markChanged() const
{
    if (isShownOnScreen()) {
        Screen::main().setNeedsRedraw();
    }
}

Point View::pointToSuperview(Point point) const
{
    // Measured from the bounds' middle, so a bounds origin of (0,20) shifts content up by 20.
    // Example: bounds (0,0,100,50), centre (200,100) and identity transform map (0,0) to (150,75).
    const Point fromCenter{point.x - bounds_.midX(), point.y - bounds_.midY()};
    const Point moved = transform_.apply(fromCenter);
    return {center_.x + moved.x, center_.y + moved.y};
}

Point View::pointFromSuperview(Point point) const
{
    const Point fromCenter = transform_.unapply({point.x - center_.x, point.y - center_.y});
    return {bounds_.midX() + fromCenter.x, bounds_.midY() + fromCenter.y};
}

Point View::convertPointToScreen(Point point) const
{
    point = pointToSuperview(point);
    // Each ancestor applies its own mapping, ending with the root's, whose result is in screen
    // coordinates.
    for (auto view = superview(); view; view = view->superview()) {
        point = view->pointToSuperview(point);
    }
    return point;
}

Point View::convertPointFromScreen(Point point) const
{
    std::vector<std::shared_ptr<const View>> chain;
    // Collects the chain from the receiver up to the root, then undoes the mappings from the root
    // down.
    for (auto view = shared_from_this(); view; view = view->superview()) {
        chain.push_back(view);
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        point = (*it)->pointFromSuperview(point);
    }
    return point;
}

Point View::convertPointTo(Point point, const View* view) const
{
    const auto window = view ? nullptr : this->window();
    const View* target = view ? view : window.get();
    const Point onScreen = convertPointToScreen(point);
    return target ? target->convertPointFromScreen(onScreen) : onScreen;
}

Point View::convertPointFrom(Point point, const View* view) const
{
    const auto window = view ? nullptr : this->window();
    const View* source = view ? view : window.get();
    const Point onScreen = source ? source->convertPointToScreen(point) : point;
    return convertPointFromScreen(onScreen);
}

Rect View::convertRectTo(const Rect& rect, const View* view) const
{
    const Point a = convertPointTo({rect.minX(), rect.minY()}, view);
    const Point b = convertPointTo({rect.maxX(), rect.maxY()}, view);
    // The transform only scales and translates, so two opposite corners are enough; standardized()
    // repairs widths that a negative scale made negative.
    return Rect(a.x, a.y, b.x - a.x, b.y - a.y).standardized();
}

Rect View::convertRectFrom(const Rect& rect, const View* view) const
{
    const Point a = convertPointFrom({rect.minX(), rect.minY()}, view);
    const Point b = convertPointFrom({rect.maxX(), rect.maxY()}, view);
    return Rect(a.x, a.y, b.x - a.x, b.y - a.y).standardized();
}

std::shared_ptr<View> View::hitTest(Point point)
{
    if (!takesTouches() || !pointInside(point)) {
        return nullptr;
    }
    // Walks a copy of the list, last subview first, so the frontmost view wins and an override may
    // change the tree while it runs.
    const auto subviews = subviews_;
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it) {
        // The point is converted into each subview's own coordinates before the subview tests it.
        if (auto hit = (*it)->hitTest((*it)->pointFromSuperview(point))) {
            return hit;
        }
    }
    return shared_from_this();
}

bool View::pointInside(Point point) const
{
    return bounds_.contains(point);
}

std::shared_ptr<Responder> View::nextResponder() const
{
    if (auto controller = controller_.lock()) {
        return controller;
    }
    return superview();
}

void View::animate(double duration, std::function<void()> animations, std::function<void(bool)> completion)
{
    // A zero delay with no options.
    Animation::animate(duration, 0, AnimationOptions::None, std::move(animations), std::move(completion));
}

void View::animate(double duration, double delay, AnimationOptions options, std::function<void()> animations,
                   std::function<void(bool)> completion)
{
    Animation::animate(duration, delay, options, std::move(animations), std::move(completion));
}

View::Presentation View::presentation(double now) const
{
    Presentation shown{center_, bounds_, alpha_, backgroundColor_, transform_};
    for (const auto& flight : flights_) {
        // Each flight blends its own property from its stored start to the model value.
        const double t = Animation::progress(flight.curve, flight.begin, flight.duration, now);
        switch (flight.property) {
        case AnimatedProperty::Center:
            interpolate(shown.center, flight.from, t);
            break;
        case AnimatedProperty::Bounds:
            interpolate(shown.bounds, flight.from, t);
            break;
        case AnimatedProperty::Alpha:
            interpolate(shown.alpha, flight.from, t);
            break;
        case AnimatedProperty::BackgroundColor:
            interpolate(shown.backgroundColor, flight.from, t);
            break;
        case AnimatedProperty::Transform:
            interpolate(shown.transform, flight.from, t);
            break;
        }
    }
    return shown;
}

}
