/*
 * Checks Tour, which runs named steps in order. Each step waits until its ready predicate holds
 * and runs its action. Unless screenshot is false, it then writes a numbered PNG of the screen, or
 * of its picture, into the given directory and prints the path. Waiting ends only when nothing has
 * moved for the step's idle time: Progress::note and live Progress::Work keep a step waiting, and
 * a stall ends the tour with a failure that names the step and the work under way. Before a stop's
 * picture is taken, the tour also waits on the setPicturesArrived and setNoticesGone hooks.
 * findView, tap and drag act on views through touch delivery.
 */
#include "Tour.h"

#include "Foundation/Clock.h"
#include "Foundation/Dispatch.h"
#include "Foundation/Progress.h"
#include "Foundation/ProgressWait.h"
#include "Foundation/RunLoop.h"
#include "Graphics/BitmapContext.h"
#include "Graphics/Image.h"
#include "ShellTestFixture.h"
#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/Screen.h"
#include "UI/Toolbar.h"
#include "UI/View.h"
#include "UI/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TourTest = ShellTest;

TEST_F(TourTest, StepsWaitActAndWriteScreenshotsOfTheScreensPixelSize)
{
    auto window = env.makeKeyWindow();
    auto label = kit::Label::create({{10, 10}, {200, 30}});
    window->addSubview(label);
    // The label's text arrives on a later turn, as a reply would.
    kit::RunLoop::main().perform([&] { label->setText("ready"); });

    int actions = 0;
    Tour tour;
    tour.add({.name = "first", .ready = [&] { return label->text() == "ready"; }, .action = [&] { ++actions; }});
    // A step without a screenshot takes no number, so the next picture is 02-second and not 03.
    tour.add({.name = "hidden-step", .action = [&] { ++actions; }, .screenshot = false});
    tour.add({.name = "second"});
    std::ostringstream out;
    const Tour::Result result = tour.run(directory / "tour", out);

    ASSERT_TRUE(result.completed()) << result.failure;
    EXPECT_EQ(result.exitCode(), 0);
    EXPECT_EQ(actions, 2);
    const std::vector<std::filesystem::path> expected{directory / "tour" / "01-first.png",
                                                      directory / "tour" / "02-second.png"};
    EXPECT_EQ(result.screenshots, expected);
    // Each written path is printed on its own line, in the order written.
    EXPECT_EQ(out.str(), expected[0].string() + "\n" + expected[1].string() + "\n");
    for (const auto& path : expected) {
        const auto image = kit::Image::fromFile(path);
        ASSERT_TRUE(image) << path;
        // 640 × 1136 is the fixture's default screen of 320 × 568 points at scale 2.
        EXPECT_EQ(image->pixelWidth(), 640);
        EXPECT_EQ(image->pixelHeight(), 1136);
    }
}

TEST_F(TourTest, ScreenshotsFollowTheDeviceProfilesScreen)
{
    // Reconfiguring the screen to 320 × 480 points at scale 2 gives 640 × 960 pixels.
    kit::Screen::main().configure({320, 480}, 2);
    env.makeKeyWindow();
    Tour tour;
    tour.add({.name = "small"});
    std::ostringstream out;
    const Tour::Result result = tour.run(directory, out);
    ASSERT_EQ(result.screenshots.size(), 1u);
    const auto image = kit::Image::fromFile(result.screenshots[0]);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->pixelWidth(), 640);
    EXPECT_EQ(image->pixelHeight(), 960);
}

TEST_F(TourTest, StepThatDoesNotHappenInTimeEndsTheTourWithAFailure)
{
    env.makeKeyWindow();
    bool laterActionRan = false;
    Tour tour;
    tour.add({.name = "before"});
    // Never ready, with a 0.02-second idle time, so the tour gives up here.
    tour.add({.name = "never", .ready = [] { return false; }, .idleSeconds = 0.02});
    tour.add({.name = "after", .action = [&] { laterActionRan = true; }});
    std::ostringstream out;
    const Tour::Result result = tour.run(directory, out);

    EXPECT_FALSE(result.completed());
    EXPECT_NE(result.exitCode(), 0);
    EXPECT_NE(result.failure.find("'never'"), std::string::npos) << result.failure;
    // Only "before" was written. The tour stops at the failing step, and the later step neither
    // acts nor writes a file.
    EXPECT_EQ(result.screenshots.size(), 1u);
    EXPECT_FALSE(laterActionRan);
    EXPECT_FALSE(std::filesystem::exists(directory / "02-after.png"));
}

// Work of the application that moves (a movement every kBeatSeconds of real
// time, as a reply's bytes arriving would be) until `movingSeconds` have
// passed, and then either is done or stalls, still under way.
class BeatingWork : public std::enable_shared_from_this<BeatingWork> {
public:
    // The gap between movements, in real seconds.
    static constexpr double kBeatSeconds = 0.05;
    enum class Then { Done, Stalls };

    static std::shared_ptr<BeatingWork> start(double movingSeconds, Then then)
    {
        // The end is a real-time deadline, so a virtual clock would not move it.
        auto work = std::make_shared<BeatingWork>(kit::ProgressWait::realSeconds() + movingSeconds, then);
        work->beat();
        return work;
    }

    BeatingWork(double endsAt, Then then) : endsAt_(endsAt), then_(then) {}

    bool isDone() const { return done_; }

private:
    void beat()
    {
        // Each beat counts as movement and restarts the idle time of the waiting step.
        kit::Progress::note();
        if (kit::ProgressWait::realSeconds() >= endsAt_) {
            // A stalling work stops beating but stays not done, and its underWay_ entry lives on
            // while the object is held.
            done_ = then_ == Then::Done;
            return;
        }
        // The next beat holds a shared pointer, so the work stays alive between beats even if the
        // test lets go of it.
        kit::RunLoop::main().perform([work = shared_from_this()] { work->beat(); }, kBeatSeconds);
    }

    const double endsAt_;
    const Then then_;
    bool done_ = false;
    // Lives as long as the object. Its label is what a stall's failure names as still under way.
    const kit::Progress::Work underWay_{"GET http://127.0.0.1/index.php?c=AwardUI&m=GetAwardList"};
};

// A step waits for as long as its work moves, well past its own idle time
// and past any fixed limit shorter than the work: a loaded machine makes the
// tour slower, never a failure.
TEST_F(TourTest, AStepWhoseWorkKeepsMovingIsWaitedForPastItsIdleTime)
{
    constexpr double kStepIdleSeconds = 1;
    constexpr double kMovingSeconds = 3;
    // The work beats in real time, so the tour must wait in real time too.
    kit::Clock::useReal();
    env.makeKeyWindow();
    std::shared_ptr<BeatingWork> work;
    Tour tour;
    tour.add({.name = "asks", .action = [&] { work = BeatingWork::start(kMovingSeconds, BeatingWork::Then::Done); },
              .screenshot = false});
    tour.add({.name = "slow", .ready = [&] { return work->isDone(); }, .idleSeconds = kStepIdleSeconds});
    std::ostringstream out;
    const double began = kit::ProgressWait::realSeconds();
    const Tour::Result result = tour.run(directory, out);

    ASSERT_TRUE(result.completed()) << result.failure;
    // The run lasts at least the three seconds the work moved, well past the step's one-second
    // idle time.
    EXPECT_GE(kit::ProgressWait::realSeconds() - began, kMovingSeconds);
    EXPECT_EQ(result.screenshots.size(), 1u);
}

// Work that moved for a while and then stalls ends the tour once nothing
// has moved for the step's idle time, naming the step and what was under way.
TEST_F(TourTest, AStepWhoseWorkStallsEndsTheTourNamingWhatWasStillUnderWay)
{
    constexpr double kStepIdleSeconds = 0.3;
    kit::Clock::useReal();
    env.makeKeyWindow();
    std::shared_ptr<BeatingWork> work;
    bool laterActionRan = false;
    Tour tour;
    tour.add({.name = "asks",
              .action = [&] { work = BeatingWork::start(4 * BeatingWork::kBeatSeconds, BeatingWork::Then::Stalls); },
              .screenshot = false});
    tour.add({.name = "stalled", .ready = [&] { return work->isDone(); }, .idleSeconds = kStepIdleSeconds});
    tour.add({.name = "after", .action = [&] { laterActionRan = true; }});
    std::ostringstream out;
    const Tour::Result result = tour.run(directory, out);

    EXPECT_FALSE(result.completed());
    EXPECT_NE(result.failure.find("'stalled'"), std::string::npos) << result.failure;
    // The idle time appears in the failure in seconds, as given to the step.
    EXPECT_NE(result.failure.find("nothing moved for 0.3 s"), std::string::npos) << result.failure;
    EXPECT_NE(result.failure.find("GET http://127.0.0.1/index.php?c=AwardUI&m=GetAwardList"), std::string::npos)
        << result.failure;
    EXPECT_FALSE(laterActionRan);
}

TEST_F(TourTest, AStopShowingALabelLowerThanItsTextEndsTheTourNamingTheStopAndTheLabel)
{
    auto window = env.makeKeyWindow();
    Tour tour;
    tour.add({.name = "fine"});
    tour.add({.name = "planted", .action = [&] {
                  // The label is 10 points tall, too low for its text, and that is what ends the
                  // tour.
                  auto planted = kit::Label::create({{10, 100}, {200, 10}});
                  planted->setText("价格:800");
                  window->addSubview(planted);
              }});
    tour.add({.name = "after"});
    std::ostringstream out;
    const Tour::Result result = tour.run(directory, out);

    EXPECT_FALSE(result.completed());
    // The failure names the stop by its file stem, "02-planted", and the label by its text and its
    // frame as (x, y, width × height).
    EXPECT_NE(result.failure.find("'02-planted'"), std::string::npos) << result.failure;
    EXPECT_NE(result.failure.find("\"价格:800\" at (10, 100, 200 × 10)"), std::string::npos) << result.failure;
    EXPECT_EQ(result.screenshots.size(), 2u) << "the stop's picture is written to look at";
}

TEST_F(TourTest, PictureStopWritesThePictureAndTheHookSeesOnlyScreenStops)
{
    auto window = env.makeKeyWindow();
    window->setBackgroundColor(kit::Color::white());
    // 100 × 60 at scale 1, so the written picture is 100 × 60 pixels.
    kit::BitmapContext card({100, 60}, 1);
    card.fillRect({0, 0, 100, 60}, kit::Color::rgb(255, 0, 0));
    const std::shared_ptr<const kit::Image> saved = card.makeImage();

    std::vector<std::string> hooked;
    Tour tour;
    // The hook gets each stop's ordinal and name, but only for stops whose picture comes from the
    // screen.
    tour.setScreenHook([&hooked](int ordinal, const std::string& name) {
        hooked.push_back(Tour::screenshotFileName(ordinal, name));
    });
    tour.add({.name = "screen"});
    tour.add({.name = "saved-card", .picture = [saved] { return saved; }});
    // A picture that returns null falls back to a screen picture, which the hook sees and which is
    // 640 pixels wide.
    tour.add({.name = "nothing-saved", .picture = [] { return std::shared_ptr<const kit::Image>(); }});
    std::ostringstream out;
    const Tour::Result result = tour.run(directory, out);

    ASSERT_TRUE(result.completed()) << result.failure;
    EXPECT_EQ(hooked, (std::vector<std::string>{"01-screen.png", "03-nothing-saved.png"}));
    const auto written = kit::Image::fromFile(directory / "02-saved-card.png");
    ASSERT_TRUE(written);
    EXPECT_EQ(written->pixelWidth(), 100);
    EXPECT_EQ(written->pixelHeight(), 60);
    EXPECT_EQ(written->pixelAt(50, 30), kit::Color::rgb(255, 0, 0));
    const auto screen = kit::Image::fromFile(directory / "03-nothing-saved.png");
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->pixelWidth(), 640);
}

// A view that asks for its picture when it is first laid out, as a list's
// row does, reads it on a worker as the picture cache does, and shows it
// (red) when the answer comes back to the main queue.
class PictureOnLayout : public kit::View {
public:
    static constexpr kit::Color kPicture = kit::Color::rgb(255, 0, 0);

    static std::shared_ptr<PictureOnLayout> create(const kit::Rect& frame)
    {
        return std::make_shared<PictureOnLayout>(Token(), frame);
    }
    PictureOnLayout(Token token, const kit::Rect& frame) : View(token, frame) {}

    // Layout can run many times; the picture is asked for only once.
    void layoutSubviews() override
    {
        if (asked_)
            return;
        asked_ = true;
        // A hop to a worker and back to the main queue, so the answer arrives on a later
        // main-queue turn than the layout.
        kit::dispatch::global([weak = weak_from_this()] {
            kit::dispatch::main([weak] {
                if (const auto self = weak.lock())
                    self->setBackgroundColor(kPicture);
            });
        });
    }

    // The background colour is the only sign that the answer came.
    bool arrived() const { return backgroundColor() == kPicture; }
    bool asked() const { return asked_; }

private:
    bool asked_ = false;
};

enum class ClockKind { Virtual, Real };

// Runs each picture test under both the virtual and the real clock.
class TourPicturesTest : public TourTest, public testing::WithParamInterface<ClockKind> {
protected:
    void SetUp() override
    {
        TourTest::SetUp();
        // The program's tour waits in real time; its test runs it so.
        if (GetParam() == ClockKind::Real)
            kit::Clock::useReal();
    }
};

TEST_P(TourPicturesTest, AStopWaitsForThePicturesItsLayoutAsksFor)
{
    auto window = env.makeKeyWindow();
    window->setBackgroundColor(kit::Color::white());
    std::shared_ptr<PictureOnLayout> row;
    Tour tour;
    // Nothing is under way until the row asks for its picture.
    tour.setPicturesArrived([&row] { return !row->asked() || row->arrived(); });
    tour.add({.name = "row", .action = [&] {
                  row = PictureOnLayout::create({{0, 100}, {320, 50}});
                  window->addSubview(row);
              }});
    std::ostringstream out;
    const Tour::Result result = tour.run(directory, out);

    ASSERT_TRUE(result.completed()) << result.failure;
    const auto written = kit::Image::fromFile(directory / "01-row.png");
    ASSERT_TRUE(written);
    // Pixel (320, 250) is point (160, 125) at scale 2, inside the row that spans y 100 to 150.
    EXPECT_EQ(written->pixelAt(320, 250), PictureOnLayout::kPicture);
}

INSTANTIATE_TEST_SUITE_P(Clocks, TourPicturesTest, testing::Values(ClockKind::Virtual, ClockKind::Real),
                         [](const testing::TestParamInfo<ClockKind>& info) {
                             return info.param == ClockKind::Virtual ? "Virtual" : "Real";
                         });

TEST_F(TourTest, AStopWhosePicturesDoNotComeEndsTheTourNamingTheStop)
{
    constexpr double kWaitSeconds = 0.05;
    env.makeKeyWindow();
    Tour tour;
    // The second argument is the idle time allowed while waiting for pictures.
    tour.setPicturesArrived([] { return false; }, kWaitSeconds);
    tour.add({.name = "loading"});
    tour.add({.name = "after"});
    std::ostringstream out;
    const Tour::Result result = tour.run(directory, out);

    EXPECT_FALSE(result.completed());
    // The wording is checked in full, including "nothing was under way" when no Progress::Work is
    // alive.
    EXPECT_EQ(result.failure, "gave up waiting for the pictures of stop '01-loading': nothing moved for 0.05 s; "
                              "nothing was under way");
    EXPECT_EQ(result.screenshots.size(), 1u) << "the stop's picture is written to look at";
}

// A notice that passes by itself (a toast) shown by a step before a stop
// and taken down a moment later by a timer, in real time as the program's
// tour runs.
TEST_F(TourTest, AStopWaitsUntilTheNoticeTheStepsBeforeItLeftHasPassed)
{
    constexpr kit::Color kNotice = kit::Color::rgb(20, 20, 20);
    constexpr double kNoticeSeconds = 0.3;
    kit::Clock::useReal();
    auto window = env.makeKeyWindow();
    window->setBackgroundColor(kit::Color::white());
    const auto notice = kit::View::create({{20, 400}, {280, 30}});
    notice->setBackgroundColor(kNotice);
    Tour tour;
    tour.setNoticesGone([&notice] { return notice->superview() == nullptr; });
    tour.add({.name = "sent",
              .action = [&] {
                  window->addSubview(notice);
                  // The notice is taken down by a real-time timer 0.3 s after it is shown.
                  kit::RunLoop::main().perform([&notice] { notice->removeFromSuperview(); }, kNoticeSeconds);
              },
              .screenshot = false});
    tour.add({.name = "next"});
    std::ostringstream out;
    const Tour::Result result = tour.run(directory, out);

    ASSERT_TRUE(result.completed()) << result.failure;
    const auto written = kit::Image::fromFile(directory / "01-next.png");
    ASSERT_TRUE(written);
    // Pixel (320, 830) is point (160, 415), inside the notice's frame, so white there means the
    // stop waited for the notice to go.
    EXPECT_EQ(written->pixelAt(320, 830), kit::Color::white());
}

TEST_F(TourTest, AStopWhoseNoticeDoesNotPassEndsTheTourNamingTheStop)
{
    constexpr double kWaitSeconds = 0.05;
    env.makeKeyWindow();
    Tour tour;
    tour.setNoticesGone([] { return false; }, kWaitSeconds);
    tour.add({.name = "toast"});
    tour.add({.name = "after"});
    std::ostringstream out;
    const Tour::Result result = tour.run(directory, out);

    EXPECT_FALSE(result.completed());
    // Notices fail with their own wording, the same idle time and the same under-way report as
    // pictures.
    EXPECT_EQ(result.failure, "gave up waiting for the passing notice of stop '01-toast' to end: nothing moved for "
                              "0.05 s; nothing was under way");
    EXPECT_EQ(result.screenshots.size(), 1u) << "the stop's picture is written to look at";
}

TEST_F(TourTest, TapHelperPressesTheViewThroughTouchDelivery)
{
    auto window = env.makeKeyWindow();
    auto button = kit::Button::create({{40, 200}, {100, 40}});
    button->setTitle("Go", kit::ControlState::Normal);
    window->addSubview(button);
    int taps = 0;
    auto target = std::make_shared<int>(0);
    // The shared int stands as the target object that the registration is tied to.
    button->addTarget(target, "tap", kit::ControlEvents::TouchUpInside, [&](kit::Control&) { ++taps; });

    const auto found = Tour::findView([](const kit::View& view) {
        const auto* candidate = dynamic_cast<const kit::Button*>(&view);
        return candidate && candidate->currentTitle() == "Go";
    });
    ASSERT_EQ(found, button);
    Tour::tap(found);
    EXPECT_EQ(taps, 1);

    // A hidden button is no longer found, even by a predicate that accepts any button.
    button->setHidden(true);
    EXPECT_EQ(Tour::findView([](const kit::View& view) { return dynamic_cast<const kit::Button*>(&view); }),
              nullptr);
}

// A bar lays its items out when the screen is laid out: a tap on an item
// just shown lands where the item will be drawn, not where it was made.
TEST_F(TourTest, TapHelperPressesAViewWhereItsFirstLayoutPutsIt)
{
    auto window = env.makeKeyWindow();
    auto button = kit::Button::create({{0, 0}, {60, 29}});
    int taps = 0;
    auto target = std::make_shared<int>(0);
    button->addTarget(target, "tap", kit::ControlEvents::TouchUpInside, [&](kit::Control&) { ++taps; });
    // The button starts at (0, 0), and the toolbar places it at its right end only when the screen
    // is laid out.
    auto toolbar = kit::Toolbar::create({0, 300, 320, kit::Toolbar::kHeightPoints});
    toolbar->setItems({kit::BarButtonItem::flexibleSpace(), kit::BarButtonItem::withCustomView(button)});
    window->addSubview(toolbar);

    // The tap must land where layout puts the button, so layout has to happen before the touch is
    // aimed.
    Tour::tap(button);

    EXPECT_EQ(taps, 1);
}

TEST_F(TourTest, DragHelperMovesOneFingerFromWhereItLandsToWhereItLifts)
{
    auto window = env.makeKeyWindow();
    auto button = kit::Button::create({{40, 200}, {100, 40}});
    window->addSubview(button);
    std::vector<std::string> events;
    auto target = std::make_shared<int>(0);
    const auto record = [&](const char* name) {
        return [&events, name](kit::Control&) { events.emplace_back(name); };
    };
    button->addTarget(target, "down", kit::ControlEvents::TouchDown, record("down"));
    button->addTarget(target, "exit", kit::ControlEvents::TouchDragExit, record("exit"));
    button->addTarget(target, "inside", kit::ControlEvents::TouchUpInside, record("up inside"));
    button->addTarget(target, "outside", kit::ControlEvents::TouchUpOutside, record("up outside"));

    // A finger landing at x 60 and lifting at 300 leaves the button's span of 40 to 140, giving
    // exit and then up outside.
    Tour::drag({60, 220}, {300, 220}, 10);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "exit", "up outside"}));

    events.clear();
    // Ending at x 120 stays inside the button, so it ends up inside with no exit.
    Tour::drag({60, 220}, {120, 220}, 3);
    EXPECT_EQ(events, (std::vector<std::string>{"down", "up inside"}));
}

TEST_F(TourTest, ScreenshotNamesAreNumberedFromOne)
{
    // The ordinal is padded to two digits and followed by a hyphen, the step name and ".png".
    EXPECT_EQ(Tour::screenshotFileName(1, "home"), "01-home.png");
    EXPECT_EQ(Tour::screenshotFileName(12, "prize-detail"), "12-prize-detail.png");
}

}
