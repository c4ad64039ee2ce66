/*
 * Tests the navigation and tab containers through the appearance calls of their screens. Each Page
 * and the Watcher delegate append to one shared log, so a test checks the exact order of load,
 * appear, disappear and delegate calls by comparing the log with an expected list. The fixture
 * shows a navigation controller with root A in a key window and clears A's start-up calls;
 * transitions and presentations are completed by moving the environment's clock forward by their
 * set durations. Swipes are simulated with the touch driver from the window's left edge.
 */
#include "UI/NavigationController.h"

#include "Testing/TouchDriver.h"
#include "Testing/UITestEnvironment.h"
#include "UI/TabBarController.h"
#include "UI/View.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit {
namespace {

using Log = std::vector<std::string>;

// Joins two logs, so an expected sequence can be built from named parts.
Log operator+(Log first, const Log& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// A screen that writes down its appearance calls, e.g. "B.willAppear".
class Page : public ViewController {
public:
    Page(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    static std::shared_ptr<Page> make(const std::string& name, Log& log)
    {
        return std::make_shared<Page>(name, log);
    }

    void viewDidLoad() override { log_.push_back(name_ + ".didLoad"); }
    void viewWillAppear(bool) override { log_.push_back(name_ + ".willAppear"); }
    void viewDidAppear(bool) override { log_.push_back(name_ + ".didAppear"); }
    void viewWillDisappear(bool) override { log_.push_back(name_ + ".willDisappear"); }
    void viewDidDisappear(bool) override { log_.push_back(name_ + ".didDisappear"); }

private:
    std::string name_;
    // Refers to the fixture's log, which must outlive the page.
    Log& log_;
};

// Logs the navigation delegate's calls by the shown screen's title, which named() sets to the
// page's name.
class Watcher : public NavigationControllerDelegate {
public:
    explicit Watcher(Log& log) : log_(log) {}
    void navigationControllerWillShowViewControllerAnimated(NavigationController&, ViewController& shown, bool) override
    {
        log_.push_back("willShow " + shown.title());
    }
    void navigationControllerDidShowViewControllerAnimated(NavigationController&, ViewController& shown, bool) override
    {
        log_.push_back("didShow " + shown.title());
    }

private:
    Log& log_;
};

class RefusingDelegate : public GestureRecognizerDelegate {
public:
    // Refuses every gesture it is asked about.
    bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return false; }
};

class NavigationTest : public ::testing::Test {
protected:
    UITestEnvironment env;
    TouchDriver touch;
    std::shared_ptr<Window> window = env.makeKeyWindow();
    Log log;
    std::shared_ptr<Page> a = named("A");
    std::shared_ptr<Page> b = named("B");
    std::shared_ptr<Page> c = named("C");
    std::shared_ptr<NavigationController> navigation = NavigationController::create(a);
    std::shared_ptr<Watcher> watcher = std::make_shared<Watcher>(log);

    // Showing the controller loads and shows A at once; those calls are checked here and then
    // cleared, so each test's log starts empty.
    void SetUp() override
    {
        navigation->setNavigationBarHidden(true);
        navigation->setDelegate(watcher);
        navigation->showAsRootOf(window);
        EXPECT_EQ(log, (Log{"A.didLoad", "A.willAppear", "A.didAppear"}));
        log.clear();
    }

    std::shared_ptr<Page> named(const std::string& name)
    {
        auto screen = Page::make(name, log);
        screen->setTitle(name);
        return screen;
    }

    // Checks isViewLoaded first, so the check never asks for a view that has not been made.
    bool onScreen(const std::shared_ptr<ViewController>& controller) const
    {
        return controller->isViewLoaded() && controller->viewIfLoaded()->window() == window;
    }

    // Pushes B without animation and forgets the calls that made.
    void pushB()
    {
        navigation->pushViewController(b, false);
        log.clear();
    }
};

TEST_F(NavigationTest, PushAndPopMakeTheirCallsInOrderAnimatedOrNot)
{
    // The same calls come in the same order with and without animation; only the animated push can
    // be seen part-way.
    for (const bool animated : {false, true}) {
        SCOPED_TRACE(animated ? "animated" : "at once");
        navigation->pushViewController(b, animated);
        const Log willPush{"willShow B", "A.willDisappear", "B.willAppear"};
        const Log didPush{"A.didDisappear", "B.didAppear", "didShow B"};
        EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<ViewController>>{a, b}));
        EXPECT_EQ(b->navigationController(), navigation);
        // An animated push makes only the load and will-calls at once, and A stays on screen until
        // the last 0.01 seconds of the transition have passed.
        if (animated) {
            EXPECT_EQ(log, (Log{"B.didLoad"} + willPush));
            EXPECT_TRUE(navigation->isTransitioning());
            env.fastForwardBy(NavigationController::kTransitionSeconds - 0.01);
            EXPECT_TRUE(onScreen(a));
            env.fastForwardBy(0.01);
        }
        EXPECT_EQ(log, (Log{"B.didLoad"} + willPush + didPush));
        EXPECT_FALSE(navigation->isTransitioning());
        EXPECT_FALSE(onScreen(a));
        EXPECT_TRUE(onScreen(b));
        EXPECT_EQ(b->view()->frame(), window->bounds());

        log.clear();
        // The pop returns the removed controller and takes it off the stack at once, while its
        // appearance calls finish after the transition time.
        EXPECT_EQ(navigation->popViewControllerAnimated(animated), b);
        EXPECT_EQ(navigation->viewControllers().size(), 1u);
        env.fastForwardBy(NavigationController::kTransitionSeconds);
        EXPECT_EQ(log, (Log{"willShow A", "B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear",
                            "didShow A"}));
        EXPECT_TRUE(onScreen(a));
        EXPECT_FALSE(onScreen(b));
        EXPECT_EQ(b->parentViewController(), nullptr);

        // The root stays.
        log.clear();
        // With only the root left, a pop returns null and makes no calls.
        EXPECT_EQ(navigation->popViewControllerAnimated(animated), nullptr);
        EXPECT_TRUE(log.empty());
        // A fresh B for the next pass, so its push loads a view again and the log once more starts
        // with "B.didLoad".
        b = named("B");
    }
}

TEST_F(NavigationTest, PopToRootTellsOnlyTheTopAndTheRoot)
{
    pushB();
    navigation->pushViewController(c, false);
    log.clear();
    // The popped controllers come back bottom to top; B, which was not showing, gets no appearance
    // calls.
    const auto popped = navigation->popToRootViewControllerAnimated(true);
    EXPECT_EQ(popped, (std::vector<std::shared_ptr<ViewController>>{b, c}));
    env.fastForwardBy(NavigationController::kTransitionSeconds);
    EXPECT_EQ(log, (Log{"willShow A", "C.willDisappear", "A.willAppear", "C.didDisappear", "A.didAppear",
                        "didShow A"}));
}

TEST_F(NavigationTest, PushDuringATransitionFinishesThatOneFirst)
{
    navigation->pushViewController(b, true);
    // The second push first completes B's transition, so B's did-calls are logged before C's load
    // and will-calls, and only C's transition still needs time.
    navigation->pushViewController(c, true);
    EXPECT_EQ(log, (Log{"B.didLoad", "willShow B", "A.willDisappear", "B.willAppear", "A.didDisappear",
                        "B.didAppear", "didShow B", "C.didLoad", "willShow C", "B.willDisappear", "C.willAppear"}));
    env.fastForwardBy(NavigationController::kTransitionSeconds);
    EXPECT_EQ(log.back(), "didShow C");
    EXPECT_EQ(navigation->topViewController(), c);
}

TEST_F(NavigationTest, ModalPresentationCoversTheWindowAndComesBack)
{
    pushB();
    for (const bool animated : {false, true}) {
        SCOPED_TRACE(animated ? "animated" : "at once");
        auto modal = named("M");
        // Presenting from B, a child of the navigation controller, makes the navigation controller
        // the presenter.
        b->presentViewController(modal, animated, [&] { log.push_back("presented"); });
        EXPECT_EQ(modal->presentingViewController(), navigation);
        EXPECT_EQ(navigation->presentedViewController(), modal);
        EXPECT_EQ(navigation->visibleViewController(), modal);
        env.fastForwardBy(ViewController::kPresentationSeconds);
        EXPECT_EQ(log, (Log{"M.didLoad", "B.willDisappear", "M.willAppear", "B.didDisappear", "M.didAppear",
                            "presented"}));
        EXPECT_TRUE(onScreen(modal));
        EXPECT_FALSE(onScreen(b));
        EXPECT_EQ(modal->view()->frame(), window->bounds());

        // A second presentation while one shows does nothing.
        auto other = named("O");
        b->presentViewController(other, false);
        EXPECT_EQ(other->presentingViewController(), nullptr);

        log.clear();
        modal->dismissViewController(animated, [&] { log.push_back("dismissed"); });
        // An animated dismissal makes the will-calls at once but keeps the presented controller
        // until the time has passed.
        if (animated) {
            EXPECT_EQ(log, (Log{"M.willDisappear", "B.willAppear"}));
            EXPECT_NE(navigation->presentedViewController(), nullptr);
        }
        env.fastForwardBy(ViewController::kPresentationSeconds);
        EXPECT_EQ(log, (Log{"M.willDisappear", "B.willAppear", "M.didDisappear", "B.didAppear", "dismissed"}));
        EXPECT_EQ(navigation->presentedViewController(), nullptr);
        EXPECT_EQ(modal->presentingViewController(), nullptr);
        EXPECT_FALSE(onScreen(modal));
        EXPECT_TRUE(onScreen(b));
        log.clear();
    }
}

TEST_F(NavigationTest, SwipeFromTheLeftEdgePopsWhenFarOrFastEnough)
{
    struct Case {
        const char* what;
        bool fling;
        double toX;
        bool pops;
    };
    // Every swipe starts at x = 5, on the left edge; a slow drag to 100 stays, while a fast fling
    // to the same place pops.
    const Case cases[] = {
        {"past half the width", false, 220, true},
        {"a short slow drag", false, 100, false},
        {"a short fast fling", true, 100, true},
    };
    for (const auto& swipe : cases) {
        SCOPED_TRACE(swipe.what);
        b = named("B");
        pushB();
        const Point from{5, 300};
        const Point to{swipe.toX, 300};
        if (swipe.fling) {
            touch.fling(from, to);
        } else {
            touch.drag(from, to);
        }
        env.fastForwardBy(NavigationController::kTransitionSeconds);
        if (swipe.pops) {
            EXPECT_EQ(log, (Log{"willShow A", "B.willDisappear", "A.willAppear", "B.didDisappear", "A.didAppear",
                                "didShow A"}));
            EXPECT_EQ(navigation->topViewController(), a);
            EXPECT_TRUE(onScreen(a));
            EXPECT_FALSE(onScreen(b));
        } else {
            // A swipe that falls short starts the pop and then turns it back: A gets its
            // will-calls both ways, B reappears, and the delegate never reports a screen as shown.
            EXPECT_EQ(log, (Log{"willShow A", "B.willDisappear", "A.willAppear", "A.willDisappear",
                                "B.willAppear", "A.didDisappear", "B.didAppear"}));
            EXPECT_EQ(navigation->topViewController(), b);
            EXPECT_EQ(b->view()->frame(), window->bounds());
            EXPECT_FALSE(onScreen(a));
            // Pops without animation so the next case starts again from the root.
            navigation->popViewControllerAnimated(false);
        }
        log.clear();
    }
}

TEST_F(NavigationTest, SwipeDoesNothingWhenDisabledRefusedOrAtTheRoot)
{
    // At the root there is nowhere to go back to.
    touch.drag({5, 300}, {250, 300});
    env.fastForwardBy(1);
    EXPECT_TRUE(log.empty());

    pushB();
    const auto gesture = navigation->interactivePopGestureRecognizer();
    gesture->setEnabled(false);
    touch.drag({5, 300}, {250, 300});
    env.fastForwardBy(1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(navigation->topViewController(), b);

    gesture->setEnabled(true);
    const auto refusing = std::make_shared<RefusingDelegate>();
    // The local refusing keeps this delegate alive through the drag, so the gesture is refused.
    gesture->setDelegate(refusing);
    touch.drag({5, 300}, {250, 300});
    env.fastForwardBy(1);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(navigation->topViewController(), b);

    // A delegate that is gone refuses nothing.
    gesture->setDelegate(std::make_shared<RefusingDelegate>());
    touch.drag({5, 300}, {250, 300});
    env.fastForwardBy(1);
    EXPECT_EQ(navigation->topViewController(), a);
}

TEST_F(NavigationTest, TabContainerSwapsViewsWithoutAppearanceCalls)
{
    auto tabs = TabBarController::create();
    auto first = named("T1");
    auto innerNavigation = NavigationController::create(first);
    auto second = named("T2");
    tabs->setViewControllers({innerNavigation, second});
    pushB();
    // Only the tab container's view is put inside B's view.
    b->view()->addSubview(tabs->view());
    log.clear();

    EXPECT_EQ(tabs->selectedViewController(), innerNavigation);
    EXPECT_EQ(first->navigationController(), innerNavigation);
    EXPECT_EQ(first->tabBarController(), tabs);
    EXPECT_EQ(innerNavigation->navigationController(), nullptr);
    EXPECT_TRUE(onScreen(first));

    tabs->setSelectedIndex(1);
    EXPECT_EQ(tabs->selectedViewController(), second);
    EXPECT_TRUE(onScreen(second));
    EXPECT_FALSE(onScreen(first));
    // An index out of range leaves the selection as it was.
    tabs->setSelectedIndex(7);
    EXPECT_EQ(tabs->selectedIndex(), 1u);
    // After the log was cleared, only T2's view loading is logged: switching tabs makes no
    // appearance calls.
    EXPECT_EQ(log, (Log{"T2.didLoad"}));
}

TEST_F(NavigationTest, TabContainerGivenNewScreensLetsEveryOldOneGo)
{
    auto tabs = TabBarController::create();
    auto first = named("T1");
    auto second = named("T2");
    tabs->setViewControllers({first, second});
    auto third = named("T3");
    // Replacing the list detaches each old child and selects the first of the new ones.
    tabs->setViewControllers({third});

    EXPECT_EQ(first->parentViewController(), nullptr);
    EXPECT_EQ(second->parentViewController(), nullptr);
    EXPECT_EQ(tabs->childViewControllers(), (std::vector<std::shared_ptr<ViewController>>{third}));
    EXPECT_EQ(tabs->selectedViewController(), third);
}

}
}
