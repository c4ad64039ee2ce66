/*
 * Implements the single main Screen: its size and scale, a weakly held window list sorted back to
 * front, and hit-testing through that stack with the keyboard in front of normal windows. It also
 * keeps the redraw state the shell polls. Windows register through addWindow() and draw stamps
 * from nextOrderStamp(), which windows() uses to order windows within one level.
 */
#include "UI/Screen.h"

#include "Device/Device.h"
#include "Foundation/Clock.h"
#include "UI/Animation.h"
#include "UI/Keyboard.h"
#include "UI/Window.h"

#include <algorithm>

namespace kit {

Screen& Screen::main()
{
    static Screen screen;
    return screen;
}

void Screen::configure(Size size, double scale)
{
    size_ = size;
    scale_ = scale;
    setNeedsRedraw();
}

void Screen::configureForDevice(const Device& device)
{
    configure({device.screenWidth(), device.screenHeight()}, device.screenScale());
}

std::vector<std::shared_ptr<Window>> Screen::windows() const
{
    // Drops destroyed windows first; windows_ is mutable so this const getter can prune it, and
    // every lock() below then yields a live window.
    std::erase_if(windows_, [](const std::weak_ptr<Window>& window) { return window.expired(); });
    std::vector<std::shared_ptr<Window>> live;
    live.reserve(windows_.size());
    for (const auto& window : windows_) {
        live.push_back(window.lock());
    }
    // Lower level first, then earlier stamp: two windows of one level stamped 3 and 5 list as 3,
    // then 5.
    std::stable_sort(live.begin(), live.end(), [](const auto& a, const auto& b) {
        if (a->windowLevel() != b->windowLevel()) {
            return a->windowLevel() < b->windowLevel();
        }
        return a->orderStamp() < b->orderStamp();
    });
    return live;
}

std::shared_ptr<View> Screen::hitTest(Point point) const
{
    const Keyboard& keyboard = Keyboard::shared();
    const bool onKeyboard = keyboard.isVisible() && keyboard.frame().contains(point);
    const auto stack = windows();
    // Walks front to back, so the frontmost visible window that returns a view takes the touch.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        const auto& window = *it;
        if (window->isHidden()) {
            continue;
        }
        // The keyboard lies over the ordinary windows, under alerts and sheets.
        if (onKeyboard && window->windowLevel() == WindowLevel::Normal) {
            return nullptr;
        }
        if (auto hit = window->hitTest(window->convertPointFromScreen(point))) {
            return hit;
        }
    }
    return nullptr;
}

void Screen::layoutIfNeeded()
{
    for (const auto& window : windows()) {
        if (!window->isHidden()) {
            window->layoutIfNeeded();
        }
    }
}

bool Screen::needsRedraw() const
{
    // Stays true while any animation is in flight or the clock is before the keepRedrawingUntil()
    // time, even after clearNeedsRedraw().
    return needsRedraw_ || Animation::inFlightCount() > 0 || Clock::now() < redrawUntil_;
}

void Screen::setNeedsRedraw()
{
    needsRedraw_ = true;
    ++redrawRequests_;
}

void Screen::keepRedrawingUntil(double time)
{
    // Keeps the later time, so a shorter request never cuts an earlier, longer one short.
    redrawUntil_ = std::max(redrawUntil_, time);
}

void Screen::reset()
{
    touches_.reset();
    windows_.clear();
    keyWindow_.reset();
    size_ = kDefaultSize;
    scale_ = kDefaultScale;
    statusBarStyle_ = StatusBarStyle::Default;
    statusBarHidden_ = false;
    // A reset screen starts with a redraw pending, as a fresh one does.
    needsRedraw_ = true;
    redrawUntil_ = 0;
    redrawRequests_ = 0;
    orderStamps_ = 0;
}

void Screen::addWindow(const std::shared_ptr<Window>& window)
{
    windows_.push_back(window);
}

void Screen::setKeyWindow(const std::shared_ptr<Window>& window)
{
    keyWindow_ = window;
}

}
