#pragma once

#include "Graphics/Geometry.h"
#include "UI/TouchDispatcher.h"

#include <memory>
#include <vector>

// The device's screen: its size in points and its scale (pixels per point),
// the windows on it and the touches that land on it. There is one, main().
// By default it is the 320 × 568-point screen at scale 2; configure() sets
// another profile (the 320 × 480 one) before the application starts.
//
// The screen lists its windows back to front, by level and then by the
// order they were shown, and knows the key window. It also keeps the one
// "needs redraw" flag of the whole display: any visible change in a window
// sets it, and the shell draws a frame only while it is set (and while
// animations are in flight).
//
// Main thread only.
namespace kit {

class View;
class Window;

// The status bar's look: dark text on the application's colours, light text
// (system 7 and later), or the opaque black bar of earlier systems. The
// values are the platform's style numbers.
enum class StatusBarStyle { Default = 0, LightContent = 1, BlackOpaque = 2 };

class Device;

class Screen {
public:
    static constexpr Size kDefaultSize{320, 568};
    static constexpr double kDefaultScale = 2;

    static Screen& main();

    void configure(Size size, double scale);
    // The screen of a device profile: its size in points and its scale.
    void configureForDevice(const Device& device);
    Rect bounds() const { return {Point{}, size_}; }
    double scale() const { return scale_; }

    // Live windows back to front, hidden ones included.
    std::vector<std::shared_ptr<Window>> windows() const;
    std::shared_ptr<Window> keyWindow() const { return keyWindow_.lock(); }

    StatusBarStyle statusBarStyle() const { return statusBarStyle_; }
    void setStatusBarStyle(StatusBarStyle style) { statusBarStyle_ = style; }
    bool isStatusBarHidden() const { return statusBarHidden_; }
    void setStatusBarHidden(bool hidden) { statusBarHidden_ = hidden; }

    // The view that takes a touch at `point` (screen points): the windows
    // front to back, skipping hidden ones and those that take no touch there;
    // no ordinary window's view where the keyboard is up (alerts lie above).
    std::shared_ptr<View> hitTest(Point point) const;

    TouchDispatcher& touches() { return touches_; }

    // Runs pending layouts in every shown window.
    void layoutIfNeeded();

    bool needsRedraw() const;
    void setNeedsRedraw();
    // How many times something asked for a redraw since the last reset();
    // an idle screen asks for none.
    unsigned long redrawRequestCount() const { return redrawRequests_; }
    // Keeps needsRedraw() true until `time` (a cross-fade that is drawn from
    // the clock rather than from animated properties).
    void keepRedrawingUntil(double time);
    void clearNeedsRedraw() { needsRedraw_ = false; }

    // Drops every window and touch and returns to the default profile;
    // tests call it between cases.
    void reset();

    // Used by Window.
    void addWindow(const std::shared_ptr<Window>& window);
    void setKeyWindow(const std::shared_ptr<Window>& window);
    unsigned long nextOrderStamp() { return ++orderStamps_; }

private:
    Screen() = default;

    Size size_ = kDefaultSize;
    double scale_ = kDefaultScale;
    mutable std::vector<std::weak_ptr<Window>> windows_;
    std::weak_ptr<Window> keyWindow_;
    StatusBarStyle statusBarStyle_ = StatusBarStyle::Default;
    bool statusBarHidden_ = false;
    bool needsRedraw_ = true;
    double redrawUntil_ = 0;
    unsigned long redrawRequests_ = 0;
    unsigned long orderStamps_ = 0;
    TouchDispatcher touches_;
};

}
