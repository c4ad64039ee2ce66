/*
 * Runs ShellMain::run end to end with a SmokeTestScene delegate. It covers headless tours that
 * write screenshots, the device and push options, refused command lines, a windowed run under
 * SDL's dummy video driver, and launch reports driven by milestones. The run helper empties both
 * output streams before each call and keeps the scene its delegate factory creates, so tests can
 * inspect it after run returns. Results are read from the exit status, the two streams, files in
 * the fixture's directory, and the application and SDL state once run has finished.
 */
#include "ShellMain.h"

#include "Device/Device.h"
#include "Foundation/RunLoop.h"
#include "ShellTestFixture.h"
#include "SmokeTestScene.h"
#include "UI/Application.h"
#include "UI/Label.h"
#include "UI/Screen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

class ShellMainTest : public ShellTest {
protected:
    // Empty tour and milestone factories are passed through unchanged, and the delegate factory
    // stores the scene it creates in scene as a side effect.
    int run(const std::vector<std::string>& arguments, ShellMain::TourFactory makeTour = {},
            ShellMain::MilestonesFactory makeMilestones = {})
    {
        // The streams are emptied because a single test can call run several times, as the usage
        // cases do.
        out.str({});
        err.str({});
        return ShellMain::run(
            arguments,
            {.makeDelegate = [this] { return scene = SmokeTestScene::create(); },
             .makeTour = std::move(makeTour),
             .makeMilestones = std::move(makeMilestones)},
            out, err);
    }

    std::filesystem::path writeFile(const std::string& name, const std::string& contents)
    {
        const auto path = directory / name;
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before its path is returned.
        std::ofstream(path) << contents;
        return path;
    }

    std::shared_ptr<SmokeTestScene> scene;
    std::ostringstream out;
    std::ostringstream err;
};

TEST_F(ShellMainTest, HeadlessTourOfTheSmokeTestSceneTapsAndWritesOneScreenshot)
{
    const auto tourDirectory = directory / "shots";
    // The smoke scene's own tour taps once and writes one PNG, and run prints that PNG's path,
    // followed by a newline, to out.
    const int status = run({"--headless", "--tour", tourDirectory.string()}, SmokeTestScene::makeTour);

    EXPECT_EQ(status, 0) << err.str();
    ASSERT_TRUE(scene);
    EXPECT_EQ(scene->taps(), 1);
    EXPECT_EQ(scene->tapCountLabel()->text(), SmokeTestScene::tapCountText(1));
    EXPECT_EQ(out.str(), (tourDirectory / "01-tapped.png").string() + "\n");
    EXPECT_TRUE(std::filesystem::exists(tourDirectory / "01-tapped.png"));
    // No window: SDL's video was never started.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
    // The application has terminated by the time run returns.
    EXPECT_TRUE(kit::Application::shared().isTerminated());
}

TEST_F(ShellMainTest, DeviceProfileSetsTheScreenAndPushFileBecomesTheLaunchPayload)
{
    // The alert text "hello" from this payload is expected to show up on the scene's event label
    // after launch.
    const auto push = writeFile("push.json", R"({"aps":{"alert":"hello"},"jp":"7"})");
    const int status = run({"--headless", "--tour", directory.string(), "--device", "iphone4", "--push",
                            push.string()});

    EXPECT_EQ(status, 0) << err.str();
    // The iphone4 profile gives a screen 480 points tall and system version 6.1.
    EXPECT_EQ(kit::Screen::main().bounds().size.height, 480);
    EXPECT_EQ(kit::Device::current().systemVersion(), "6.1");
    EXPECT_NE(scene->eventLabel()->text().find("hello"), std::string::npos) << scene->eventLabel()->text();
    // Without the program's own tour: one screenshot of the first screen.
    EXPECT_TRUE(std::filesystem::exists(directory / "01-launch.png"));
}

TEST_F(ShellMainTest, FailedTourStepExitsNonZero)
{
    auto neverReady = [] {
        Tour tour;
        // The step is never ready and gives up after 0.01 s of idling, so the run fails fast with
        // status 1 and names the step on err.
        tour.add({.name = "missing-screen", .ready = [] { return false; }, .idleSeconds = 0.01});
        return tour;
    };
    EXPECT_EQ(run({"--headless", "--tour", directory.string()}, neverReady), 1);
    EXPECT_NE(err.str().find("missing-screen"), std::string::npos) << err.str();
}

TEST_F(ShellMainTest, BadCommandLinesAndPushFilesAreRefusedWithUsage)
{
    const auto notJson = writeFile("bad.json", "{not json");
    const auto list = writeFile("list.json", "[1,2]");
    struct Case {
        std::vector<std::string> arguments;
        bool showsUsage;
    };
    // Bad arguments are refused with the usage text, while push files that are missing, not JSON
    // or a list are refused without it; every case must exit with kUsageExitStatus and launch
    // nothing.
    const std::vector<Case> cases{
        {{"--bogus"}, true},
        {{"--device"}, true},
        {{"--device", "nokia"}, true},
        {{"--service", "ftp://example"}, true},
        {{"--headless"}, true},
        {{"--tour", directory.string()}, true},
        {{"--headless", "--tour", directory.string(), "--report-launch"}, true},
        {{"--push", (directory / "missing.json").string()}, false},
        {{"--push", notJson.string()}, false},
        {{"--push", list.string()}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(run(c.arguments), ShellMain::kUsageExitStatus) << c.arguments[0];
        // rfind at position 0 checks that err starts with the "zomarvik: " prefix.
        EXPECT_EQ(err.str().rfind("zomarvik: ", 0), 0u) << err.str();
        EXPECT_EQ(err.str().find("usage: zomarvik") != std::string::npos, c.showsUsage) << err.str();
        EXPECT_FALSE(kit::Application::shared().isLaunched()) << c.arguments[1];
    }
}

// Closes the window as soon as the application has launched.
class ClosesAtLaunch : public kit::ApplicationDelegate {
public:
    // Records whether SDL video was up at launch, then queues SDL_QUIT so that the window's loop
    // ends on a following pass.
    bool didFinishLaunching(kit::Application&, const kit::Value&) override
    {
        windowOpen = SDL_WasInit(SDL_INIT_VIDEO) != 0;
        SDL_Event quit{};
        quit.type = SDL_QUIT;
        SDL_PushEvent(&quit);
        return true;
    }
    bool windowOpen = false;
};

TEST_F(ShellMainTest, WindowedRunLaunchesInsideTheWindowAndEndsWhenItCloses)
{
    // The dummy driver lets a window open without a real display.
    videoDriver.set("dummy");
    auto delegate = std::make_shared<ClosesAtLaunch>();
    const int status = ShellMain::run({}, {.makeDelegate = [&] { return delegate; }}, out, err);

    EXPECT_EQ(status, 0) << err.str();
    EXPECT_TRUE(delegate->windowOpen);
    EXPECT_TRUE(kit::Application::shared().isTerminated());
    // After run returns, SDL video has been shut down again.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST_F(ShellMainTest, ReportLaunchPrintsEachMilestoneOnceAFrameShowsItThenQuits)
{
    videoDriver.set("dummy");
    // Each milestone pairs a name with a check; the expected output shows "launch <name>" printed
    // once for each, in order, and the run then quits with status 0.
    auto milestones = [this]() -> LaunchReport::Milestones {
        return {{"window", [this] { return scene && kit::Screen::main().keyWindow(); }},
                {"title", [this] { return scene && !scene->tapCountLabel()->text().empty(); }}};
    };
    const int status = run({"--report-launch"}, {}, milestones);

    EXPECT_EQ(status, 0) << err.str();
    EXPECT_EQ(out.str(), "launch window\nlaunch title\n");
    EXPECT_TRUE(kit::Application::shared().isTerminated());
}

TEST_F(ShellMainTest, ReportLaunchStaysOpenAfterTheLastMilestoneWhenAsked)
{
    videoDriver.set("dummy");
    bool ranAfterTheReport = false;
    auto milestones = [&]() -> LaunchReport::Milestones {
        // The milestone reports true at once but queues a block that sets the flag and quits, and
        // that block can only run because --stay-open keeps the loop going after the report.
        return {{"window", [&] {
                     kit::RunLoop::main().perform([&] {
                         ranAfterTheReport = true;
                         SDL_Event quit{};
                         quit.type = SDL_QUIT;
                         SDL_PushEvent(&quit);
                     });
                     return true;
                 }}};
    };
    const int status = run({"--report-launch", "--stay-open"}, {}, milestones);

    EXPECT_EQ(status, 0) << err.str();
    EXPECT_EQ(out.str(), "launch window\n");
    EXPECT_TRUE(ranAfterTheReport);
}

TEST_F(ShellMainTest, ReportLaunchFailsNamingTheMilestoneWhenTheWindowClosesFirst)
{
    videoDriver.set("dummy");
    auto milestones = []() -> LaunchReport::Milestones {
        // first-frame is met at once; task-list queues SDL_QUIT and is never met, so the window
        // closes first, only first-frame is printed, and the run exits 1.
        return {{"first-frame", [] { return true; }},
                {"task-list", [] {
                     SDL_Event quit{};
                     quit.type = SDL_QUIT;
                     SDL_PushEvent(&quit);
                     return false;
                 }}};
    };
    const int status = run({"--report-launch"}, {}, milestones);

    EXPECT_EQ(status, 1);
    EXPECT_EQ(out.str(), "launch first-frame\n");
    EXPECT_NE(err.str().find("\"task-list\" was not shown before the window closed"), std::string::npos) << err.str();
}

TEST_F(ShellMainTest, HelpPrintsUsageAndLaunchesNothing)
{
    // Help exits 0 and writes the usage text to out rather than err.
    EXPECT_EQ(run({"--help"}), 0);
    EXPECT_NE(out.str().find("--headless --tour DIR"), std::string::npos);
    EXPECT_FALSE(kit::Application::shared().isLaunched());
}

}
