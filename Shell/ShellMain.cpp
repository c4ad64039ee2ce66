/*
 * Turns a command line into one run of the hosted application. It parses the options, reads an
 * optional push file into a JSON dictionary, applies the environment and the device, optionally
 * starts font preparation, and only then takes one of two paths. The headless path launches and
 * walks a tour. The windowed path starts SDL video, opens the window, wires input and the loop,
 * launches, and then runs the loop either plainly or until the launch milestones are reported. The
 * order matters: the environment is fixed before the font worker starts, and the loop exists
 * before the launch, so work queued from other threads during the launch can wake it.
 */
#include "ShellMain.h"

#include "DesktopBrowser.h"
#include "DesktopDevice.h"
#include "Device/Accelerometer.h"
#include "Device/Device.h"
#include "Foundation/ProgressWait.h"
#include "Graphics/FontPreparation.h"
#include "ScreenWindow.h"
#include "SdlAccelerometerSource.h"
#include "ShellInput.h"
#include "ShellLoop.h"
#include "ShellOptions.h"
#include "UI/Application.h"
#include "UI/Screen.h"
#include "UI/Window.h"

#include <SDL.h>

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>

namespace {

// Push payloads are small; a larger file is not one.
constexpr std::uintmax_t kMaxPushFileBytes = 64 * 1024;

std::optional<kit::Value> readPushPayload(const std::filesystem::path& file, std::string& error)
{
    // Using the error_code overload means a missing or unreadable file gives a message here
    // instead of an exception.
    std::error_code sizeError;
    const auto size = std::filesystem::file_size(file, sizeError);
    if (sizeError) {
        error = "cannot read push file " + file.string() + ": " + sizeError.message();
        return std::nullopt;
    }
    // For example, a 70000-byte file exceeds the 65536-byte limit and is refused before it is
    // read.
    if (size > kMaxPushFileBytes) {
        error = "push file " + file.string() + " is larger than " + std::to_string(kMaxPushFileBytes) + " bytes";
        return std::nullopt;
    }
    std::ifstream stream(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
    // Reading up to the end sets eof, which counts as success; a stream that failed any other way,
    // such as one that never opened, is an error.
    if (!stream.good() && !stream.eof()) {
        error = "cannot read push file " + file.string();
        return std::nullopt;
    }
    std::string parseError;
    auto payload = kit::Value::parseJson(text, &parseError);
    // Valid JSON that is not an object, such as an array or a number, is refused too; the parser's
    // message is appended only when it gave one.
    if (!payload || !payload->isDictionary()) {
        error = "push file " + file.string() + " is not a JSON object" + (parseError.empty() ? "" : ": " + parseError);
        return std::nullopt;
    }
    return payload;
}

// setenv overwrites any inherited value. The device name here is either the default or one that
// parse already found through Device::named.
void applyEnvironment(const ShellOptions& options)
{
    if (options.serviceURL)
        setenv("ZOMARVIK_SERVICE_URL", options.serviceURL->c_str(), 1);
    if (options.dataDirectory)
        setenv("ZOMARVIK_DATA_DIR", options.dataDirectory->c_str(), 1);
    const kit::Device device = *kit::Device::named(options.device);
    kit::Device::setCurrent(device);
    kit::Screen::main().configureForDevice(device);
}

// An empty dictionary without a payload; otherwise one entry under the remote-notification key.
kit::Value launchOptions(const std::optional<kit::Value>& pushPayload)
{
    kit::Value options = kit::Value::dictionary();
    if (pushPayload)
        options.set(kit::kLaunchOptionsRemoteNotificationKey, *pushPayload);
    return options;
}

void launch(const ShellMain::Program& program, const std::optional<kit::Value>& pushPayload)
{
    kit::Application::shared().launch(program.makeDelegate(), launchOptions(pushPayload));
}

int runHeadless(const ShellOptions& options, const ShellMain::Program& program,
                const std::optional<kit::Value>& pushPayload, std::ostream& out, std::ostream& err)
{
    // parse only accepts --headless together with --tour, so tourDirectory is set here; the exit
    // code comes straight from the tour's result.
    launch(program, pushPayload);
    const Tour tour = program.makeTour ? program.makeTour() : ShellMain::launchTour();
    const Tour::Result result = tour.run(*options.tourDirectory, out);
    if (!result.completed())
        err << ShellMain::kProgramName << ": tour: " << result.failure << '\n';
    return result.exitCode();
}

enum class AfterReport { Quit, StayOpen };

// Runs the loop until the report is complete, the window closes or nothing
// has moved for a long while (kit::ProgressWait); a complete report quits the
// loop unless it is to stay open.
int runReportingLaunch(ShellLoop& loop, LaunchReport& report, AfterReport afterReport, std::ostream& err)
{
    // Quits after the frame that completes the report, but only in Quit mode; in StayOpen mode the
    // wait below still ends because the report is complete.
    loop.setFrameObserver([&] {
        if (report.frameShown() && afterReport == AfterReport::Quit)
            loop.quit();
    });
    // When waited is truthy, the predicate held; if the report is still incomplete then, the loop
    // was quitting, which means the window closed. When it is falsy, progress stalled and its
    // failure text explains why.
    const auto waited = kit::ProgressWait("the launch's milestones")
                            .until([&] { return loop.isQuitting() || report.isComplete(); },
                                   [&](double maxWaitSeconds) { loop.runOnce(maxWaitSeconds); });
    // Cleared because the observer captures this function's locals by reference.
    loop.setFrameObserver({});
    if (report.isComplete())
        return 0;
    err << ShellMain::kProgramName << ": launch: \"" << report.pendingName() << "\" was not shown "
        << (waited ? std::string("before the window closed") : "(" + waited.failure + ")") << '\n';
    return 1;
}

int runWindowed(const ShellOptions& options, const ShellMain::Program& program,
                const std::optional<kit::Value>& pushPayload, std::ostream& out, std::ostream& err)
{
    std::string error;
    auto window = ScreenWindow::open(kit::Screen::main(), ShellMain::kProgramName, error);
    if (!window) {
        err << ShellMain::kProgramName << ": " << error << '\n';
        return 1;
    }
    // Declared before the loop, whose handler captures it by reference, so the loop is destroyed
    // first.
    ShellInput input(window->transform(), pushPayload);
    kit::Accelerometer::shared().setHardwareSource(SdlAccelerometerSource::open());
    ShellLoop loop(*window, [&](const SDL_Event& event) { input.handle(event); });
    if (DesktopBrowser::hasDisplay())
        kit::Application::shared().setWebURLHandler([](const std::string& url) { DesktopBrowser::open(url); });
    // Launched only after the loop has set the run loop's wake hook.
    launch(program, pushPayload);
    if (!options.reportLaunch) {
        loop.run();
        return 0;
    }
    LaunchReport report(program.makeMilestones ? program.makeMilestones() : LaunchReport::firstFrameOnly(), out);
    if (!options.stayOpen)
        return runReportingLaunch(loop, report, AfterReport::Quit, err);
    // With --stay-open, the loop runs on only after a successful report; a failed report returns
    // its status at once.
    const int status = runReportingLaunch(loop, report, AfterReport::StayOpen, err);
    if (status == 0)
        loop.run();
    return status;
}

// SDL's video subsystem for the length of a windowed run.
class VideoSession {
public:
    // SDL_Init returns 0 on success; SDL_Quit is called only when that start succeeded.
    VideoSession() : started_(SDL_Init(SDL_INIT_VIDEO) == 0) {}
    ~VideoSession()
    {
        if (started_)
            SDL_Quit();
    }
    VideoSession(const VideoSession&) = delete;
    VideoSession& operator=(const VideoSession&) = delete;
    bool started() const { return started_; }

    // Without a display SDL falls back to drivers that draw nowhere; those
    // count only when asked for by name (SDL_VIDEODRIVER, as tests do).
    bool showsOnScreen() const
    {
        const char* requested = std::getenv("SDL_VIDEODRIVER");
        // Any non-empty SDL_VIDEODRIVER counts as on-screen, even an offscreen driver chosen on
        // purpose.
        if (requested && *requested)
            return true;
        // With no current driver the name is empty, which is neither of the two refused names, so
        // it counts as on-screen.
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        return driver != "offscreen" && driver != "dummy";
    }

private:
    bool started_;
};

}

int ShellMain::run(int argc, char** argv, const Program& program)
{
    // Skips argv[0] when it is present; an argc of 0 gives an empty argument list.
    std::vector<std::string> arguments(argv + std::min(argc, 1), argv + argc);
    return run(arguments, program, std::cout, std::cerr);
}

int ShellMain::run(const std::vector<std::string>& arguments, const Program& program, std::ostream& out,
                   std::ostream& err)
{
    ShellOptions options;
    const ShellOptions::Parsed parsed = ShellOptions::parse(arguments, options);
    if (parsed.outcome == ShellOptions::Outcome::ShowHelp) {
        out << ShellOptions::usage(kProgramName);
        return 0;
    }
    if (parsed.outcome == ShellOptions::Outcome::Invalid) {
        err << kProgramName << ": " << parsed.error << '\n' << ShellOptions::usage(kProgramName);
        return kUsageExitStatus;
    }
    std::optional<kit::Value> pushPayload;
    // The push file is read before anything is set up, so a bad file exits with the usage status
    // and leaves the environment untouched.
    if (options.pushFile) {
        std::string error;
        pushPayload = readPushPayload(*options.pushFile, error);
        if (!pushPayload) {
            err << kProgramName << ": " << error << '\n';
            return kUsageExitStatus;
        }
    }
    applyEnvironment(options);
    DesktopDevice::setUp(options);
    // Started after the last setenv (in applyEnvironment) and after DesktopDevice::setUp.
    if (program.fonts == Fonts::PreparedAtStart)
        kit::FontPreparation::start();

    int status = 0;
    if (options.headless) {
        status = runHeadless(options, program, pushPayload, out, err);
    } else {
        // Scoped to this branch, so SDL_Quit runs when the windowed run ends, before the
        // application is terminated.
        const VideoSession video;
        if (!video.started()) {
            err << kProgramName << ": cannot start SDL video: " << SDL_GetError() << '\n';
            return 1;
        }
        if (!video.showsOnScreen()) {
            err << kProgramName << ": no display to show the window on; use --headless --tour DIR\n";
            return 1;
        }
        status = runWindowed(options, program, pushPayload, out, err);
    }
    kit::Application::shared().terminate();
    return status;
}

Tour ShellMain::launchTour()
{
    Tour tour;
    // Ready once a key window exists and is not hidden.
    tour.add({.name = "launch", .ready = [] {
                  const auto window = kit::Screen::main().keyWindow();
                  return window && !window->isHidden();
              }});
    return tour;
}
