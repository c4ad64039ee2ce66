/*
 * Walks a list of steps in order on the main run loop. For each step it waits until the step is
 * ready, performs its action, and lets animations settle. A step that takes a screenshot then
 * waits for passing notices and requested pictures, writes a numbered PNG, and prints its path.
 * The first wait, write or text check that fails ends the run, and the screenshots written so far
 * stay in the result. Static helpers drive touches on the main screen and search shown views for
 * the steps' checks and actions.
 */
#include "Tour.h"

#include "Graphics/Image.h"
#include "LoopPump.h"
#include "Rendering/Renderer.h"
#include "Rendering/TextInkCheck.h"
#include "UI/AlertView.h"
#include "UI/Animation.h"
#include "UI/Button.h"
#include "UI/Screen.h"
#include "UI/View.h"
#include "UI/Window.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <ostream>
#include <system_error>

namespace {

// Whether every button inside `view` takes a tap: an alert that confirms
// spending holds its buttons back for a moment after it shows.
bool buttonsTakeTaps(const kit::View& view)
{
    // Recurses through every descendant; the view passed in is not itself tested, and a view with
    // no subviews passes.
    return std::all_of(view.subviews().begin(), view.subviews().end(), [](const std::shared_ptr<kit::View>& subview) {
        const auto button = std::dynamic_pointer_cast<kit::Button>(subview);
        return (!button || button->isEnabled()) && buttonsTakeTaps(*subview);
    });
}

// Depth-first in subview order, checking each view before its children; a hidden view hides its
// whole subtree.
std::shared_ptr<kit::View> findShown(const std::shared_ptr<kit::View>& view,
                                     const std::function<bool(const kit::View&)>& matches)
{
    if (view->isHidden())
        return nullptr;
    if (matches(*view))
        return view;
    for (const auto& subview : view->subviews()) {
        if (auto found = findShown(subview, matches))
            return found;
    }
    return nullptr;
}

}

// Returns the tour so that calls can be chained.
Tour& Tour::add(Step step)
{
    steps_.push_back(std::move(step));
    return *this;
}

// Lists only the screenshot steps, in the same order as the numbered files.
std::vector<std::string> Tour::stopNames() const
{
    std::vector<std::string> names;
    for (const Step& step : steps_) {
        if (step.screenshot)
            names.push_back(step.name);
    }
    return names;
}

Tour::Result Tour::run(const std::filesystem::path& directory, std::ostream& out) const
{
    Result result;
    std::error_code error;
    // An existing directory is not an error.
    std::filesystem::create_directories(directory, error);
    if (error) {
        result.failure = "cannot create " + directory.string() + ": " + error.message();
        return result;
    }
    kit::Renderer renderer(kit::Screen::main());
    int ordinal = 0;
    for (const Step& step : steps_) {
        if (step.ready) {
            // A step that is never ready ends the tour with the wait's failure, and no later step
            // runs.
            if (auto ready = LoopPump::waitFor("step '" + step.name + "'", step.ready, {.idleSeconds = step.idleSeconds});
                !ready) {
                result.failure = std::move(ready.failure);
                return result;
            }
        }
        if (step.action) {
            step.action();
            // Waits for animations to finish, for at most kSettleSeconds.
            LoopPump::runUntil([] { return kit::Animation::inFlightCount() == 0; }, kSettleSeconds);
        }
        if (!step.screenshot)
            continue;
        // The ordinal counts screenshot steps only: for steps a (no screenshot), b and c, the
        // files are 01-b.png and 02-c.png.
        const auto path = directory / screenshotFileName(++ordinal, step.name);
        const auto picture = step.picture ? step.picture() : nullptr;
        // A step that supplies its own picture skips both waits and, below, the text check.
        const std::string noticesFailure = picture ? std::string() : waitForNoticesToPass(path.stem().string());
        const std::string picturesFailure = picture ? std::string() : waitForPictures(path.stem().string());
        // Written even when a wait failed, so the screen as it stood is kept for inspection; a
        // notices failure is reported in preference to a pictures failure.
        if (!writeStop(picture, step, ordinal, path, renderer)) {
            result.failure = "cannot write " + path.string();
            return result;
        }
        out << path.string() << '\n';
        result.screenshots.push_back(path);
        if (!noticesFailure.empty() || !picturesFailure.empty()) {
            result.failure = noticesFailure.empty() ? picturesFailure : noticesFailure;
            return result;
        }
        if (const std::string faults = picture ? std::string() : textFaults(); !faults.empty()) {
            result.failure = "stop '" + path.stem().string() + "' shows text wrongly: " + faults;
            return result;
        }
    }
    return result;
}

std::string Tour::waitForPictures(const std::string& stopName) const
{
    // With no pictures check set, there is nothing to wait for and the failure is empty.
    if (!picturesArrived_)
        return {};
    // A list makes its rows, and a row asks for its pictures, when the screen
    // is laid out: laid out before each look, a stop's pictures are all asked
    // for before their arrival is judged.
    return LoopPump::waitFor(
               "the pictures of stop '" + stopName + "'",
               [this] {
                   kit::Screen::main().layoutIfNeeded();
                   return picturesArrived_();
               },
               {.idleSeconds = picturesIdleSeconds_})
        .failure;
}

std::string Tour::waitForNoticesToPass(const std::string& stopName) const
{
    // With no notices check set, the failure is empty without waiting.
    if (!noticesGone_)
        return {};
    return LoopPump::waitFor("the passing notice of stop '" + stopName + "' to end", noticesGone_,
                             {.idleSeconds = noticesIdleSeconds_})
        .failure;
}

std::string Tour::textFaults()
{
    std::string described;
    // Fault descriptions are joined with "; "; an empty result means no faults.
    for (const auto& fault : kit::TextInkCheck::check(kit::Screen::main()))
        described += (described.empty() ? "" : "; ") + fault.description;
    return described;
}

bool Tour::writeStop(const std::shared_ptr<const kit::Image>& picture, const Step& step, int ordinal,
                     const std::filesystem::path& path, kit::Renderer& renderer) const
{
    if (picture) {
        const kit::Bytes png = picture->pngData();
        // Truncates any earlier file; success is the stream's state after the write.
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        return static_cast<bool>(file);
    }
    // The hook runs just before the screen is rendered, with the stop's ordinal and name.
    if (screenHook_)
        screenHook_(ordinal, step.name);
    return renderer.renderToPNG(path);
}

void Tour::tap(kit::Point point)
{
    auto& screen = kit::Screen::main();
    screen.layoutIfNeeded();
    auto& touches = screen.touches();
    // A touch that begins and ends at one point, with no moves in between.
    touches.touchEnded(touches.touchBegan(point), point);
}

void Tour::tap(const std::shared_ptr<kit::View>& view)
{
    // A view just added has its place only once the screen is laid out.
    kit::Screen::main().layoutIfNeeded();
    // A null view is ignored; the tap lands at the centre of the view's bounds, converted to
    // screen coordinates.
    if (view)
        tap(view->convertPointToScreen(view->bounds().center()));
}

void Tour::drag(kit::Point from, kit::Point to, int steps)
{
    auto& screen = kit::Screen::main();
    screen.layoutIfNeeded();
    auto& touches = screen.touches();
    const auto touch = touches.touchBegan(from);
    // A step count below 1 is treated as 1. For example, from (0,0) to (0,100) in 4 steps, the
    // touch moves through y = 25, 50, 75 and 100, then ends at the target.
    const int moves = std::max(steps, 1);
    for (int step = 1; step <= moves; ++step) {
        const double share = static_cast<double>(step) / moves;
        touches.touchMoved(touch, {from.x + (to.x - from.x) * share, from.y + (to.y - from.y) * share});
    }
    touches.touchEnded(touch, to);
}

std::shared_ptr<kit::View> Tour::findView(const std::function<bool(const kit::View&)>& matches)
{
    const auto windows = kit::Screen::main().windows();
    // Windows later in the screen's list are searched first.
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        if (auto found = findShown(*window, matches))
            return found;
    }
    return nullptr;
}

std::shared_ptr<kit::Button> Tour::buttonTitled(const std::string& title)
{
    return std::dynamic_pointer_cast<kit::Button>(findView([&title](const kit::View& view) {
        const auto* button = dynamic_cast<const kit::Button*>(&view);
        return button && button->currentTitle() == title;
    }));
}

bool Tour::alertShows(const std::string& title)
{
    const auto alert = kit::AlertView::visibleAlert();
    // True only when the visible alert has this title, is in a window, and every button in that
    // window is enabled.
    return alert && alert->isVisible() && alert->title() == title && alert->window() && buttonsTakeTaps(*alert->window());
}

std::string Tour::screenshotFileName(int ordinal, const std::string& name)
{
    char number[16];
    // At least two digits: 3 gives "03-launch.png", and 123 stays "123".
    std::snprintf(number, sizeof number, "%02d", ordinal);
    return std::string(number) + "-" + name + ".png";
}
