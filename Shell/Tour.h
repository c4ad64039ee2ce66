#pragma once

#include "Foundation/ProgressWait.h"
#include "Graphics/Geometry.h"

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace kit {
class Button;
class Image;
class Renderer;
class View;
}

// A walk through the application without a window: a list of steps, each of
// which waits until the application is ready for it, acts as a person would (a tap, choosing a tab), lets the
// loop settle, and takes a screenshot of the whole screen into the tour's
// directory as NN-name.png (NN counting the screenshots from 01).
//
//   Tour tour;
//   tour.add({.name = "home", .ready = [&] { return homeShown(); }});
//   tour.add({.name = "prizes", .action = [&] { tabs->setSelectedIndex(1); }});
//   Tour::Result result = tour.run(directory, std::cout);
//
// The tour's waits follow progress (kit::ProgressWait): a step waits for its
// condition for as long as something moves (a reply arrives, a request ends,
// background work is done), so a loaded machine makes the tour slower, never
// a failure. A step whose condition has not held once nothing moved for its
// idleSeconds ends the tour: run() reports which one, what was still under
// way and what was written before it, and Result::exitCode() is then
// non-zero. Each screenshot's path is printed on `out` as it is written.
//
// A stop may show a picture the application made instead of the screen (a
// card it saved to the photo album): its `picture` gives it, and the tour
// writes that picture as the stop's PNG.
//
// At every stop that shows the screen, once its screenshot is written, the
// tour looks at the pixels of every label shown (kit::TextInkCheck): a text
// that draws no line or runs past its label ends the tour, naming the stop
// and the label.
//
// A stop waits for the pictures it shows to arrive (or fail) and fade in
// (see setPicturesArrived) before its screenshot, so none is taken half
// loaded; a stop whose pictures are still under way once nothing moved for
// a while ends the tour once its screenshot is written. Before that it waits
// until no notice that passes by itself (a toast) shows (see
// setNoticesGone), so that no stop shows what the steps before it left
// passing; a stop whose notice does not pass ends the tour the same way.
//
// A screen hook, when set, is called at every stop that shows the screen,
// once the screen has settled and before its screenshot is taken, with the
// stop's number and name: a benchmark times frames of each screen there.
//
// Steps run on the main thread, which runs the main run loop (LoopPump)
// while it waits; the application must be launched before run().
class Tour {
public:
    // How long a step, or a stop's wait for its pictures, may see nothing
    // move before the tour gives up.
    static constexpr double kIdleSeconds = kit::ProgressWait::kIdleSeconds;
    // After its action a step lets due work run and animations finish for at
    // most this long of real time before its screenshot; what still moves
    // then (a spinner waiting for a reply) is photographed as it is.
    static constexpr double kSettleSeconds = 2;

    struct Step {
        // The screenshot's name (NN-name.png) and the step's name in reports.
        std::string name{};
        // Waited for before the action; no condition is ready at once.
        std::function<bool()> ready{};
        // How long the wait for `ready` may see nothing move.
        double idleSeconds = kIdleSeconds;
        std::function<void()> action{};
        bool screenshot = true;
        // What the stop shows instead of the screen; the screen when empty
        // or when it gives nothing.
        std::function<std::shared_ptr<const kit::Image>()> picture{};
    };

    struct Result {
        std::vector<std::filesystem::path> screenshots;
        // Empty when every step happened; else what went wrong.
        std::string failure;

        bool completed() const { return failure.empty(); }
        int exitCode() const { return completed() ? 0 : 1; }
    };

    using ScreenHook = std::function<void(int ordinal, const std::string& stopName)>;

    Tour& add(Step step);
    // The names of the stops that take a screenshot, in order: the nth is
    // the name of the nth PNG.
    std::vector<std::string> stopNames() const;
    void setScreenHook(ScreenHook hook) { screenHook_ = std::move(hook); }
    // What says that the pictures a stop asked for have all arrived (or
    // failed) and faded in. Before each screenshot of the screen the tour
    // waits until it holds, or until nothing moved for `idleSeconds`, laying
    // the screen out before each look, so that the rows it makes have asked
    // for theirs.
    void setPicturesArrived(std::function<bool()> arrived, double idleSeconds = kIdleSeconds)
    {
        picturesArrived_ = std::move(arrived);
        picturesIdleSeconds_ = idleSeconds;
    }
    // What says that no notice passing by itself (a toast) shows. Before
    // each screenshot of the screen the tour waits until it holds, or until
    // nothing moved for `idleSeconds`.
    void setNoticesGone(std::function<bool()> gone, double idleSeconds = kIdleSeconds)
    {
        noticesGone_ = std::move(gone);
        noticesIdleSeconds_ = idleSeconds;
    }

    // Creates `directory` when missing and walks the steps.
    Result run(const std::filesystem::path& directory, std::ostream& out) const;

    // Helpers for writing steps. A tap at a point in screen points, or at a
    // view's centre, through the screen's touch delivery (as a mouse click in
    // the window would); a tap on nothing does nothing.
    static void tap(kit::Point point);
    static void tap(const std::shared_ptr<kit::View>& view);
    // A finger put down at `from`, moved to `to` in `steps` equal moves and
    // lifted there, all at once (a mouse drag in the window, at speed).
    static void drag(kit::Point from, kit::Point to, int steps);
    // The first shown view, front window first and depth first within one,
    // that `matches`; nullptr when none does.
    static std::shared_ptr<kit::View> findView(const std::function<bool(const kit::View&)>& matches);
    // The first shown button (as findView orders them) whose title is
    // `title`; nullptr when none is.
    static std::shared_ptr<kit::Button> buttonTitled(const std::string& title);
    // Whether the alert view on screen has the title `title` and its buttons
    // take a tap (an alert may hold them back a moment after it shows).
    static bool alertShows(const std::string& title);

    // "NN-name.png" for the `ordinal`-th screenshot (from 1).
    static std::string screenshotFileName(int ordinal, const std::string& name);

private:
    // Why the stop `stopName` gave up on its pictures; empty when they came.
    std::string waitForPictures(const std::string& stopName) const;
    // Why the stop `stopName` gave up waiting for a passing notice to end;
    // empty when none shows.
    std::string waitForNoticesToPass(const std::string& stopName) const;
    // The labels the screen shows wrongly, described; empty when none is.
    static std::string textFaults();
    // Writes what the `ordinal`-th stop shows (its own picture, when it gave
    // one) to `path`; false when it cannot.
    bool writeStop(const std::shared_ptr<const kit::Image>& picture, const Step& step, int ordinal,
                   const std::filesystem::path& path, kit::Renderer& renderer) const;

    std::vector<Step> steps_;
    ScreenHook screenHook_;
    std::function<bool()> picturesArrived_;
    double picturesIdleSeconds_ = kIdleSeconds;
    std::function<bool()> noticesGone_;
    double noticesIdleSeconds_ = kIdleSeconds;
};
