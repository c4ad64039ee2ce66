#pragma once

#include "UI/View.h"

// A window is the root of a view hierarchy on the screen. Its frame is in
// screen points. Windows stack by level (normal below the status bar's level
// below alerts) and, within a level, by the order in which they were shown:
// showing a window (un-hiding it, makeKeyAndVisible) brings it to the front
// of its level. A new window is hidden.
//
// The screen keeps only weak references to its windows, as the platform does:
// whoever shows a window keeps it, and dropping the last reference takes it
// off the screen.
namespace kit {

enum class WindowLevel { Normal, StatusBar, Alert };

class Window : public View {
public:
    // A window covering the main screen when `frame` is empty.
    static std::shared_ptr<Window> create(const Rect& frame = {});

    Window(Token, const Rect& frame);

    std::shared_ptr<Window> window() const override;

    WindowLevel windowLevel() const { return level_; }
    void setWindowLevel(WindowLevel level);

    void setHidden(bool hidden) override;

    // Shows the window in front of its level and makes it the key window.
    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;

    // Set by the controller that fills the window (the root view
    // controller); kept by the window, which is the end of its responder
    // chain.
    void setRootController(std::shared_ptr<Responder> controller) { rootController_ = std::move(controller); }
    const std::shared_ptr<Responder>& rootController() const { return rootController_; }

    // The order in which windows of one level were last shown; used by Screen.
    unsigned long orderStamp() const { return orderStamp_; }

private:
    WindowLevel level_ = WindowLevel::Normal;
    unsigned long orderStamp_ = 0;
    std::shared_ptr<Responder> rootController_;
};

}
