#pragma once

#include "LaunchReport.h"
#include "Tour.h"

#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace kit {
class ApplicationDelegate;
}

// The zomarvik program: reads the command line (ShellOptions), sets up the
// environment the application reads (ZOMARVIK_SERVICE_URL, ZOMARVIK_DATA_DIR,
// the device profile and the screen it implies), sets up the desktop's
// phone (the applications installed on it, kept in the data directory, whose
// opening sends this one to the background; the store's catalogue at the
// service's /store/lookup; airplane mode with --offline), launches the application
// with the delegate the factory makes (a --push payload in its launch
// options) and then either
//
//   - shows it in a window (ScreenWindow) and runs the main loop (ShellLoop)
//     until the window closes: the mouse is a finger (MouseTouchInput) and
//     its wheel scrolls (WheelScrollInput), typing goes to the text field
//     being edited (KeyboardTextInput), keys play the home button, a shake
//     and the push (ShellCommands), the desktop's clipboard mirrors the
//     pasteboard (ClipboardMirror), and web addresses the application opens
//     go to the desktop's browser (DesktopBrowser) when there is a display; or
//   - with --headless --tour DIR, opens no window (SDL's video is never
//     started) and walks the tour the tour factory makes, writing its
//     screenshots to DIR. Without a tour factory the tour is one screenshot,
//     "launch", once a window shows.
//
// With --report-launch the windowed run prints "launch <name>" as the frames
// it shows first reach each of the program's launch milestones (LaunchReport)
// and quits after the last (with --stay-open it runs on until the window
// closes); it fails when they are not all reached before nothing has moved
// for a long while (kit::ProgressWait).
//
// The application is terminated before run() returns. Exit statuses: 0 when
// all went well, 1 when the window could not open, a tour step did not
// happen or the launch was not reported before nothing moved, kUsageExitStatus
// for a bad command line or push file.
class ShellMain {
public:
    using DelegateFactory = std::function<std::shared_ptr<kit::ApplicationDelegate>()>;
    using TourFactory = std::function<Tour()>;
    using MilestonesFactory = std::function<LaunchReport::Milestones()>;

    // PreparedAtStart: the fonts are loaded on a worker (kit::FontPreparation)
    // from the moment the environment is set, before SDL starts, so that the
    // loading overlaps opening the window and the application's first
    // requests. Nothing changes the environment after that point: the worker
    // reads it, and glibc's setenv beside a getenv on another thread can crash.
    enum class Fonts { LoadedOnFirstUse, PreparedAtStart };

    // What the program hosts: its delegate, optionally its tour and its
    // launch milestones, and when its fonts are loaded.
    struct Program {
        DelegateFactory makeDelegate;
        TourFactory makeTour = {};
        MilestonesFactory makeMilestones = {};
        Fonts fonts = Fonts::LoadedOnFirstUse;
    };

    static constexpr int kUsageExitStatus = 2;
    static constexpr const char* kProgramName = "zomarvik";

    static int run(int argc, char** argv, const Program& program);
    // The same with the arguments after the program name and the streams to
    // report on.
    static int run(const std::vector<std::string>& arguments, const Program& program, std::ostream& out,
                   std::ostream& err);

    // The tour used when the program brings none: a screenshot of the first
    // screen the application shows.
    static Tour launchTour();
};
