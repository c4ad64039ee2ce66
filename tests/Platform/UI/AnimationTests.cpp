/*
 * Checks the view animation layer against a clock that the test environment advances by hand.
 * View::animate sets final property values at once and queues a completion for each block. The
 * tests trace when each completion fires and whether it reports finished or interrupted, and how a
 * later animation of the same property takes over. They also check what a view's presentation
 * shows between start and end. Named animations report to a delegate, and ImageView cycles its
 * frame images and fades between pictures on the same clock.
 */
#include "Graphics/Image.h"
#include "Testing/UITestEnvironment.h"
#include "UI/ImageView.h"
#include "UI/Screen.h"
#include "UI/View.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace kit {
namespace {

// Each test gets a fresh environment with a key window, and the completions of every animation
// land in the shared log in firing order.
class AnimationTest : public ::testing::Test {
protected:
    UITestEnvironment env;
    std::shared_ptr<Window> window = env.makeKeyWindow();
    std::vector<std::string> log;

    // Builds a completion that appends the name with its finished flag, so one log shows both the
    // order and the outcome of all animations in a test.
    std::function<void(bool)> record(std::string name)
    {
        return [this, name](bool finished) { log.push_back(name + (finished ? ":finished" : ":interrupted")); };
    }
};

TEST_F(AnimationTest, EndStatesAreSetAtOnceAndCompletionsRunWhenDue)
{
    auto a = View::create({0, 0, 10, 10});
    auto b = View::create({0, 0, 10, 10});
    window->addSubview(a);
    window->addSubview(b);

    // Times are binary fractions: seconds since 1970 in a double hold them
    // exactly, so steps add up to the very fire dates.
    View::animate(0.375, [&] { a->setAlpha(0); }, record("fade"));
    // Due times: move at 0.125 s, fade at 0.375 s, and tint, delayed 0.25 s then running 0.25 s,
    // at 0.5 s; the three advances below land on exactly these.
    View::animate(0.125, [&] { b->setFrame({50, 60, 20, 20}); }, record("move"));
    View::animate(0.25, 0.25, AnimationOptions::CurveLinear, [&] { b->setBackgroundColor(Color::red()); },
                  record("tint"));
    // End values are in place before any time passes; only the completions wait.
    EXPECT_EQ(a->alpha(), 0);
    EXPECT_EQ(b->frame(), Rect(50, 60, 20, 20));
    EXPECT_EQ(b->backgroundColor(), Color::red());
    EXPECT_TRUE(log.empty());

    env.fastForwardBy(0.125);
    EXPECT_EQ(log, (std::vector<std::string>{"move:finished"}));
    env.fastForwardBy(0.25);
    EXPECT_EQ(log, (std::vector<std::string>{"move:finished", "fade:finished"}));
    env.fastForwardBy(0.125);
    EXPECT_EQ(log, (std::vector<std::string>{"move:finished", "fade:finished", "tint:finished"}));
    // After the last completion no animation remains registered, and the faded view no longer
    // reports animating.
    EXPECT_EQ(Animation::inFlightCount(), 0);
    EXPECT_FALSE(a->isAnimating());
}

TEST_F(AnimationTest, ALaterAnimationOfTheSamePropertyInterrupts)
{
    auto view = View::create({0, 0, 10, 10});
    window->addSubview(view);

    View::animate(0.5, [&] { view->setAlpha(0); }, record("first"));
    env.fastForwardBy(0.1);
    View::animate(0.2, [&] { view->setAlpha(1); }, record("second"));
    // The first one lost its only property: it ends on the next turn.
    env.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"first:interrupted"}));
    // The second started at 0.1 s and lasts 0.2 s, so it is due at 0.3 s, reached here; the extra
    // second afterwards shows that the first fires no second time.
    env.fastForwardBy(0.2);
    EXPECT_EQ(log, (std::vector<std::string>{"first:interrupted", "second:finished"}));
    env.fastForwardBy(1);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(AnimationTest, APartlyInterruptedAnimationEndsOnTimeUnfinished)
{
    auto view = View::create({0, 0, 10, 10});
    window->addSubview(view);

    View::animate(0.5, [&] {
        view->setAlpha(0);
        view->setCenter({100, 100});
    }, record("both"));
    // This takes over alpha, but the first block keeps its center change, so it runs its full 0.5
    // s and only then reports interrupted, after alpha finishes at 0.1 s.
    View::animate(0.1, [&] { view->setAlpha(0.5); }, record("alpha"));
    env.fastForwardBy(0.1);
    EXPECT_EQ(log, (std::vector<std::string>{"alpha:finished"}));
    env.fastForwardBy(0.4);
    EXPECT_EQ(log, (std::vector<std::string>{"alpha:finished", "both:interrupted"}));
}

TEST_F(AnimationTest, AnimationsThatChangeNothingEndOnTheNextTurn)
{
    auto view = View::create({0, 0, 10, 10});
    // An empty block and a zero duration both complete without time passing, yet their completions
    // still wait for the next turn and run in the order they were started.
    View::animate(0.3, [] {}, record("empty"));
    View::animate(0, [&] { view->setAlpha(0.2); }, record("instant"));
    EXPECT_EQ(view->alpha(), 0.2);
    EXPECT_FALSE(view->isAnimating());
    env.runUntilIdle();
    EXPECT_EQ(log, (std::vector<std::string>{"empty:finished", "instant:finished"}));
}

TEST_F(AnimationTest, CompletionsRunWhileTheLoopTracksADrag)
{
    auto view = View::create({0, 0, 10, 10});
    View::animate(0.3, [&] { view->setAlpha(0); }, record("fade"));
    // Advancing in tracking mode still fires due completions.
    env.fastForwardBy(0.3, Mode::Tracking);
    EXPECT_EQ(log, (std::vector<std::string>{"fade:finished"}));
}

TEST_F(AnimationTest, PresentationShowsTheValuesInBetween)
{
    auto view = View::create({0, 0, 100, 100});
    window->addSubview(view);
    const double start = env.now();
    View::animate(0.4, 0, AnimationOptions::CurveLinear, [&] {
        view->setAlpha(0);
        view->setCenter({150, 50});
    });
    // Linear timing over 0.4 s puts 0.1 s at one quarter: alpha 1 → 0 reads 0.75, and center x
    // moves from 50, the middle of the 100-wide frame, toward 150, giving 50 + 0.25 × 100 = 75.
    const auto quarter = view->presentation(start + 0.1);
    EXPECT_NEAR(quarter.alpha, 0.75, 1e-5);
    EXPECT_NEAR(quarter.center.x, 75, 1e-3);
    EXPECT_EQ(view->presentation(start + 0.4).alpha, 0);
    // A running animation leaves the main screen flagged for redraw.
    EXPECT_TRUE(Screen::main().needsRedraw());
}

// Receives the end of named animations.
class StopRecorder : public AnimationDelegate {
public:
    // Each entry pairs the animation's name with its finished flag, in the same form as the
    // fixture's log.
    std::vector<std::string> stops;
    void animationDidStop(const std::string& name, bool finished) override
    {
        stops.push_back(name + (finished ? ":finished" : ":interrupted"));
    }
};

TEST_F(AnimationTest, NamedAnimationsTellTheirDelegate)
{
    auto view = View::create({0, 0, 10, 10});
    auto delegate = std::make_shared<StopRecorder>();

    // Changes made between begin and commit form one named animation, and the setters called in
    // between apply to that one.
    View::beginAnimations("slide");
    View::setAnimationDuration(0.25);
    View::setAnimationDelegate(delegate);
    view->setCenter({0, 300});
    View::commitAnimations();
    EXPECT_EQ(view->center(), (Point{0, 300}));

    // No duration is set here, so this one uses Animation::kDefaultDurationSeconds; the test needs
    // that default to be shorter than 0.25 s, since fadeOut is expected to stop first.
    View::beginAnimations("fadeOut");
    View::setAnimationDelegate(delegate);
    view->setAlpha(0);
    View::commitAnimations();

    env.fastForwardBy(Animation::kDefaultDurationSeconds);
    EXPECT_EQ(delegate->stops, (std::vector<std::string>{"fadeOut:finished"}));
    // Advancing by the rest brings the total to exactly 0.25 s, which is slide's due time.
    env.fastForwardBy(0.25 - Animation::kDefaultDurationSeconds);
    EXPECT_EQ(delegate->stops, (std::vector<std::string>{"fadeOut:finished", "slide:finished"}));
}

class ImageViewAnimationTest : public AnimationTest {
protected:
    // Four single-color frames against a black still image, so each expected picture is distinct.
    std::vector<std::shared_ptr<const Image>> frames{Image::withColor(Color::red()), Image::withColor(Color::green()),
                                                     Image::withColor(Color::blue()), Image::withColor(Color::white())};
    std::shared_ptr<const Image> still = Image::withColor(Color::black());
    std::shared_ptr<ImageView> view = ImageView::create(still);
};

TEST_F(ImageViewAnimationTest, AnimationImagesAdvanceWithTheClock)
{
    view->setAnimationImages(frames);
    view->setAnimationDuration(0.8);
    // 0.8 s over four frames gives 0.2 s per frame, and two repeats end the run at 1.6 s.
    view->setAnimationRepeatCount(2);
    view->startAnimating();

    struct Step {
        double advance;
        std::shared_ptr<const Image> shown;
        bool animating;
    };
    // The advances add up to 0, 0.2, 0.65, 0.8, 1.55 and 1.6 s: 0.65 falls in frame 3 (0.6–0.8),
    // 0.8 restarts at frame 0, 1.55 is frame 3 of the second pass, and 1.6 ends the run and brings
    // back the still image.
    const Step steps[] = {
        {0, frames[0], true},    {0.2, frames[1], true},  {0.45, frames[3], true},
        {0.15, frames[0], true}, {0.75, frames[3], true}, {0.05, still, false},
    };
    for (const auto& step : steps) {
        env.fastForwardBy(step.advance);
        // The elapsed time since the start goes into any failure message, to show which step
        // failed.
        EXPECT_EQ(view->displayedImage(), step.shown) << env.now() - TestEnvironment::kStartTime;
        EXPECT_EQ(view->isAnimating(), step.animating) << env.now() - TestEnvironment::kStartTime;
    }
}

TEST_F(ImageViewAnimationTest, EndlessAnimationRunsUntilStopped)
{
    view->setAnimationImages(frames);
    view->setAnimationDuration(0.8);
    view->startAnimating();
    // With no repeat count the run is endless; 100.2 s is 125 full cycles of 0.8 s plus 0.2 s,
    // which lands on frame 1.
    env.fastForwardBy(100.2);
    EXPECT_TRUE(view->isAnimating());
    EXPECT_EQ(view->displayedImage(), frames[1]);
    view->stopAnimating();
    EXPECT_EQ(view->displayedImage(), still);
}

TEST_F(ImageViewAnimationTest, FadeKeepsTheOldPictureForThreeTenths)
{
    const auto next = Image::withColor(Color::yellow());
    // The new image is set at once, while the old one is kept as the fading picture.
    view->setImage(next, ImageTransition::Fade);
    EXPECT_EQ(view->image(), next);
    EXPECT_EQ(view->fadingImage(), still);
    // At 0.15 s, halfway through the 0.3 s fade, progress reads 0.5.
    EXPECT_NEAR(view->fadeProgress(env.now() + 0.15), 0.5, 1e-5);
    env.fastForwardBy(ImageView::kFadeSeconds);
    EXPECT_EQ(view->fadingImage(), nullptr);
}

}
}
