/*
 * Exercises View's tree and geometry: inserting, reordering and moving subviews, tag search, the
 * non-owning superview link, the hooks fired around superview, window and layout changes,
 * autoresizing, and conversions between frame, bounds, center and transform. It also checks when
 * changes flag the shared Screen::main() for a redraw, and how windows stack on it. Each ViewTest
 * owns a UITestEnvironment, and tests reading Screen::main() clear its flag right before the
 * change they measure.
 */
#include "UI/View.h"

#include "Testing/UITestEnvironment.h"
#include "UI/Screen.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit {
namespace {

// Records the hierarchy hooks it receives.
class HookedView : public View {
public:
    // Builds through make_shared with View's Token constructor, then stores a pointer to the
    // caller's log, so that vector must outlive the view, since every hook writes into it.
    static std::shared_ptr<HookedView> create(std::vector<std::string>& log, std::string name)
    {
        auto view = std::make_shared<HookedView>(Token{}, Rect{});
        view->log_ = &log;
        view->name_ = std::move(name);
        return view;
    }

    using View::View;

    void willMoveToSuperview(const std::shared_ptr<View>& superview) override
    {
        log_->push_back(name_ + (superview ? ".willMoveToSuperview" : ".willMoveToNoSuperview"));
    }
    void didMoveToSuperview() override { log_->push_back(name_ + ".didMoveToSuperview"); }
    // window() is read inside the hook, so the logged word shows whether the view has just gained
    // a window or lost it.
    void didMoveToWindow() override { log_->push_back(name_ + (window() ? ".didMoveToWindow" : ".didLeaveWindow")); }
    void layoutSubviews() override { log_->push_back(name_ + ".layoutSubviews"); }

private:
    std::vector<std::string>* log_ = nullptr;
    std::string name_;
};

// Turns owning pointers into raw ones so the expectations compare which views are present, and in
// what order.
std::vector<View*> raw(const std::vector<std::shared_ptr<View>>& views)
{
    std::vector<View*> pointers;
    for (const auto& view : views) {
        pointers.push_back(view.get());
    }
    return pointers;
}

class ViewTest : public ::testing::Test {
protected:
    UITestEnvironment env;
};

// firstChild is found before second because the search walks first's whole subtree before moving
// on to the next sibling. A match on the receiver wins over any match below it.
TEST_F(ViewTest, ViewWithTagFindsReceiverFirstThenDepthFirstInSubviewOrder)
{
    auto root = View::create();
    auto first = View::create();
    auto firstChild = View::create();
    auto second = View::create();
    root->addSubview(first);
    first->addSubview(firstChild);
    root->addSubview(second);
    firstChild->setTag(7);
    second->setTag(7);

    EXPECT_EQ(root->viewWithTag(7), firstChild);
    EXPECT_EQ(second->viewWithTag(7), second);
    root->setTag(7);
    EXPECT_EQ(root->viewWithTag(7), root);
    EXPECT_EQ(root->viewWithTag(8), nullptr);
}

// The front is the end of subviews(). Trace: c below b gives a,c,b; d above a gives a,d,c,b; a to
// the front gives d,c,b,a; b to the back gives b,d,c,a.
TEST_F(ViewTest, InsertBelowAboveAtIndexAndReordering)
{
    auto root = View::create();
    auto a = View::create();
    auto b = View::create();
    auto c = View::create();
    auto d = View::create();
    root->addSubview(a);
    root->addSubview(b);
    root->insertSubviewBelow(c, b);
    EXPECT_EQ(raw(root->subviews()), (std::vector<View*>{a.get(), c.get(), b.get()}));
    root->insertSubviewAbove(d, a);
    EXPECT_EQ(raw(root->subviews()), (std::vector<View*>{a.get(), d.get(), c.get(), b.get()}));

    root->bringSubviewToFront(a);
    EXPECT_EQ(raw(root->subviews()), (std::vector<View*>{d.get(), c.get(), b.get(), a.get()}));
    root->sendSubviewToBack(b);
    EXPECT_EQ(raw(root->subviews()), (std::vector<View*>{b.get(), d.get(), c.get(), a.get()}));
    // Inserting a subview again moves it.
    root->insertSubviewAt(a, 0);
    EXPECT_EQ(raw(root->subviews()), (std::vector<View*>{a.get(), b.get(), d.get(), c.get()}));

    // Moving to another superview takes it out of the first one.
    auto other = View::create();
    other->addSubview(b);
    EXPECT_EQ(raw(root->subviews()), (std::vector<View*>{a.get(), d.get(), c.get()}));
    EXPECT_EQ(b->superview(), other);

    c->removeFromSuperview();
    EXPECT_EQ(c->superview(), nullptr);
    EXPECT_EQ(raw(root->subviews()), (std::vector<View*>{a.get(), d.get()}));

    // A view cannot become its own ancestor's subview.
    a->addSubview(d);
    // root is an ancestor of d through a, so this add is refused and root keeps no superview.
    d->addSubview(root);
    EXPECT_EQ(root->superview(), nullptr);
}

// Once parent goes out of scope nothing else owns it, so superview() returns null instead of
// keeping it alive.
TEST_F(ViewTest, SuperviewIsAWeakBackReference)
{
    auto child = View::create();
    {
        auto parent = View::create();
        parent->addSubview(child);
        EXPECT_EQ(child->superview(), parent);
    }
    EXPECT_EQ(child->superview(), nullptr);
}

// A panel that puts up its backdrop when it arrives somewhere.
class ViewWithBackdrop : public View {
public:
    static std::shared_ptr<ViewWithBackdrop> create() { return std::make_shared<ViewWithBackdrop>(Token{}, Rect{}); }

    using View::View;
    // Each panel makes its own backdrop when it is constructed.
    std::shared_ptr<View> backdrop = View::create(Rect{});

    // Runs before the panel is inserted, so the backdrop goes into the new superview first and
    // ends up below the panel.
    void willMoveToSuperview(const std::shared_ptr<View>& superview) override
    {
        if (superview)
            superview->addSubview(backdrop);
    }
};

TEST_F(ViewTest, ASiblingAddedWhileAViewArrivesStaysBelowIt)
{
    auto container = View::create(Rect{0, 0, 100, 100});
    auto panel = ViewWithBackdrop::create();
    container->addSubview(panel);
    EXPECT_EQ(raw(container->subviews()), (std::vector<View*>{panel->backdrop.get(), panel.get()}));
}

// Adding child to a container that has no window fires only the superview hooks. Adding container
// to the window then reports the window change to the container before its child. A second
// layoutIfNeeded logs nothing, because no layout is pending after the first pass.
TEST_F(ViewTest, HooksRunAroundMovesBetweenSuperviewsAndWindows)
{
    std::vector<std::string> log;
    auto window = env.makeKeyWindow();
    auto container = HookedView::create(log, "container");
    auto child = HookedView::create(log, "child");
    container->addSubview(child);
    EXPECT_EQ(log, (std::vector<std::string>{"child.willMoveToSuperview", "child.didMoveToSuperview"}));

    log.clear();
    window->addSubview(container);
    EXPECT_EQ(log, (std::vector<std::string>{"container.willMoveToSuperview", "container.didMoveToSuperview",
                                             "container.didMoveToWindow", "child.didMoveToWindow"}));
    EXPECT_EQ(child->window(), window);

    log.clear();
    window->layoutIfNeeded();
    EXPECT_EQ(log, (std::vector<std::string>{"container.layoutSubviews", "child.layoutSubviews"}));
    log.clear();
    window->layoutIfNeeded();
    EXPECT_TRUE(log.empty());

    // The log is still empty from the second layout pass. Removal passes null to
    // willMoveToSuperview, then reports the window loss top-down.
    container->removeFromSuperview();
    EXPECT_EQ(log, (std::vector<std::string>{"container.willMoveToNoSuperview", "container.didMoveToSuperview",
                                             "container.didLeaveWindow", "child.didLeaveWindow"}));
}

TEST_F(ViewTest, AutoresizingFollowsTheSuperviewsSize)
{
    struct Case {
        Autoresizing mask;
        Rect expected;
    };
    // A 100 × 100 superview grows to 200 × 150; the child sits at 10, 20, 30 × 40.
    const Case cases[] = {
        {Autoresizing::None, {10, 20, 30, 40}},
        {Autoresizing::FlexibleWidth, {10, 20, 130, 40}},
        {Autoresizing::FlexibleHeight, {10, 20, 30, 90}},
        {Autoresizing::FlexibleWidth | Autoresizing::FlexibleHeight, {10, 20, 130, 90}},
        {Autoresizing::FlexibleLeftMargin, {110, 20, 30, 40}},
        {Autoresizing::FlexibleRightMargin, {10, 20, 30, 40}},
        {Autoresizing::FlexibleTopMargin, {10, 70, 30, 40}},
        // Flexible on both sides: the change is shared by the margins'
        // sizes (10 and 60 across, 20 and 40 down).
        {Autoresizing::FlexibleLeftMargin | Autoresizing::FlexibleRightMargin, {10 + 100.0 * 10 / 70, 20, 30, 40}},
        {Autoresizing::FlexibleTopMargin | Autoresizing::FlexibleBottomMargin, {10, 20 + 50.0 * 20 / 60, 30, 40}},
        {Autoresizing::FlexibleWidth | Autoresizing::FlexibleLeftMargin, {10 + 100.0 * 10 / 40, 20, 30 + 100.0 * 30 / 40, 40}},
    };
    // The parent grows by 100 across and 50 down. With FlexibleWidth and FlexibleLeftMargin the
    // 100 is split between the margin and width, 10 and 30 of their 40: x becomes 35 and width
    // 105, and the right margin stays 60.
    for (const auto& c : cases) {
        auto parent = View::create({0, 0, 100, 100});
        auto child = View::create({10, 20, 30, 40});
        child->setAutoresizingMask(c.mask);
        parent->addSubview(child);
        parent->setFrame({0, 0, 200, 150});
        const Rect f = child->frame();
        EXPECT_NEAR(f.origin.x, c.expected.origin.x, 1e-9) << static_cast<unsigned>(c.mask);
        EXPECT_NEAR(f.origin.y, c.expected.origin.y, 1e-9) << static_cast<unsigned>(c.mask);
        EXPECT_NEAR(f.size.width, c.expected.size.width, 1e-9) << static_cast<unsigned>(c.mask);
        EXPECT_NEAR(f.size.height, c.expected.size.height, 1e-9) << static_cast<unsigned>(c.mask);
    }

    // Turned off on the superview, nothing moves.
    auto parent = View::create({0, 0, 100, 100});
    auto child = View::create({10, 20, 30, 40});
    child->setAutoresizingMask(Autoresizing::FlexibleWidth);
    parent->addSubview(child);
    parent->setAutoresizesSubviews(false);
    parent->setFrame({0, 0, 200, 200});
    EXPECT_EQ(child->frame(), Rect(10, 20, 30, 40));
}

// Scaling about the center (60, 45) gives a 50 × 100 frame at 35, -5, while the bounds keep the
// unscaled size.
TEST_F(ViewTest, FrameBoundsCenterAndTransformStayConsistent)
{
    auto view = View::create({10, 20, 100, 50});
    EXPECT_EQ(view->center(), (Point{60, 45}));
    EXPECT_EQ(view->bounds(), Rect(0, 0, 100, 50));

    view->setTransform(Transform::scale(0.5, 2));
    EXPECT_EQ(view->frame(), Rect(35, -5, 50, 100));
    EXPECT_EQ(view->bounds(), Rect(0, 0, 100, 50));

    view->setTransform(Transform::identity());
    view->setBounds({0, 10, 100, 50});
    auto child = View::create({0, 10, 20, 20});
    view->addSubview(child);
    // The bounds' origin scrolls the content: the child at y 10 shows at the top.
    EXPECT_EQ(child->convertPointTo({0, 0}, view.get()), (Point{0, 10}));
    // In root, a point of view is shifted by the frame origin 10,20 minus the bounds origin 0,10,
    // so the child's 0,10 lands at 10,20.
    auto root = View::create({0, 0, 320, 480});
    root->addSubview(view);
    EXPECT_EQ(child->convertPointTo({0, 0}, root.get()), (Point{10, 20}));
    EXPECT_EQ(root->convertPointTo({10, 20}, child.get()), (Point{0, 0}));
    EXPECT_EQ(child->convertRectTo({0, 0, 20, 20}, root.get()), Rect(10, 20, 20, 20));
}

TEST_F(ViewTest, SizeToFitKeepsTheOrigin)
{
    // A plain view fits its own size; a transform keeps the frame's origin.
    auto view = View::create({5, 6, 40, 30});
    // The frame becomes 80 × 60 around center (25, 21), at -15, -9, and sizeToFit leaves that
    // rectangle unchanged.
    view->setTransform(Transform::scale(2, 2));
    const Rect before = view->frame();
    view->sizeToFit();
    EXPECT_EQ(view->frame(), before);
}

TEST_F(ViewTest, VisibleChangesMarkTheScreenOnlyInAWindow)
{
    auto window = env.makeKeyWindow();
    auto loose = View::create({0, 0, 10, 10});
    // Cleared first so that only the following calls can set the flag. A view outside any window
    // leaves it clear.
    Screen::main().clearNeedsRedraw();
    loose->setBackgroundColor(Color::red());
    loose->setNeedsDisplay();
    EXPECT_FALSE(Screen::main().needsRedraw());

    window->addSubview(loose);
    Screen::main().clearNeedsRedraw();
    loose->setNeedsDisplay();
    EXPECT_TRUE(Screen::main().needsRedraw());
    Screen::main().clearNeedsRedraw();
    loose->setAlpha(0.5);
    EXPECT_TRUE(Screen::main().needsRedraw());
}

TEST_F(ViewTest, ChangesToAViewThatDoesNotShowAskForNoRedraw)
{
    auto window = env.makeKeyWindow();
    auto parent = View::create({0, 0, 100, 100});
    auto child = View::create({0, 0, 10, 10});
    parent->addSubview(child);
    window->addSubview(parent);

    // The second case runs after the first has shown child again, so each case starts from a
    // visible child. redrawRequestCount also catches requests that the flag alone would not show.
    const struct {
        const char* name;
        std::shared_ptr<View> hidden;
    } cases[] = {{"the view itself hidden", child}, {"a superview hidden", parent}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.hidden->setHidden(true);
        Screen::main().clearNeedsRedraw();
        const auto before = Screen::main().redrawRequestCount();
        child->setNeedsDisplay();
        child->setBackgroundColor(Color::red());
        child->setFrame({5, 5, 10, 10});
        EXPECT_FALSE(child->isShownOnScreen());
        EXPECT_FALSE(Screen::main().needsRedraw());
        EXPECT_EQ(Screen::main().redrawRequestCount(), before);

        // Showing it again is a visible change.
        c.hidden->setHidden(false);
        EXPECT_TRUE(child->isShownOnScreen());
        EXPECT_TRUE(Screen::main().needsRedraw());
    }

    // Hiding a view under a hidden superview changes nothing on the screen.
    parent->setHidden(true);
    Screen::main().clearNeedsRedraw();
    child->setHidden(true);
    EXPECT_FALSE(Screen::main().needsRedraw());
}

// main and second share the default level and keep their show order; the StatusBar and Alert
// windows follow in that order, so they stack after it.
TEST_F(ViewTest, WindowsStackByLevelThenByTheOrderTheyWereShown)
{
    auto main = env.makeKeyWindow();
    auto alert = Window::create();
    alert->setWindowLevel(WindowLevel::Alert);
    alert->setHidden(false);
    auto toast = Window::create();
    toast->setWindowLevel(WindowLevel::StatusBar);
    toast->setHidden(false);
    auto second = Window::create();
    second->setHidden(false);

    EXPECT_EQ(Screen::main().windows(), (std::vector<std::shared_ptr<Window>>{main, second, toast, alert}));
    EXPECT_TRUE(main->isKeyWindow());

    // Showing the first window again brings it in front of its level.
    main->setHidden(true);
    // Hiding and showing main again moves it behind second within its level, to index 1.
    main->setHidden(false);
    EXPECT_EQ(Screen::main().windows()[1], main);

    // Dropping the last reference takes a window off the screen.
    toast.reset();
    // The screen's list does not keep a window alive.
    EXPECT_EQ(Screen::main().windows().size(), 3u);
}

}
}

namespace kit {
namespace {

// The environment starts the main screen at 320 × 568 at scale 2. After configure, a new key
// window takes the new 320 × 480 bounds and becomes the screen's key window.
TEST(ScreenProfileTest, WindowsCoverTheConfiguredScreen)
{
    UITestEnvironment env;
    EXPECT_EQ(Screen::main().bounds(), Rect(0, 0, 320, 568));
    EXPECT_EQ(Screen::main().scale(), 2);
    Screen::main().configure({320, 480}, 2);
    auto window = env.makeKeyWindow();
    EXPECT_EQ(window->frame(), Rect(0, 0, 320, 480));
    EXPECT_EQ(Screen::main().keyWindow(), window);
}

}
}
