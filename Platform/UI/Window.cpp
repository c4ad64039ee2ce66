/*
 * Creates windows on the main screen and keeps their stacking order there. Whenever a window goes
 * from hidden to shown, it is stamped with the screen's next order stamp. Key-window changes go
 * through Screen::main().
 */
#include "UI/Window.h"

#include "UI/Screen.h"

namespace kit {

std::shared_ptr<Window> Window::create(const Rect& frame)
{
    // An empty frame gives a window the size of the main screen's bounds.
    auto window = std::make_shared<Window>(Token{}, frame.isEmpty() ? Screen::main().bounds() : frame);
    Screen::main().addWindow(window);
    return window;
}

Window::Window(Token token, const Rect& frame) : View(token, frame)
{
    // The base class's setHidden is called here, so the new window takes no order stamp until it
    // is first shown.
    View::setHidden(true);
}

std::shared_ptr<Window> Window::window() const
{
    // weak_from_this(), not shared_from_this(): during construction the
    // window is not yet shared and belongs to no screen.
    return std::const_pointer_cast<Window>(std::static_pointer_cast<const Window>(weak_from_this().lock()));
}

void Window::setWindowLevel(WindowLevel level)
{
    level_ = level;
    Screen::main().setNeedsRedraw();
}

void Window::setHidden(bool hidden)
{
    // Only a hidden-to-shown change takes a new stamp, so showing a window that is already visible
    // keeps its place in its level.
    if (!hidden && isHidden()) {
        orderStamp_ = Screen::main().nextOrderStamp();
    }
    View::setHidden(hidden);
}

void Window::makeKeyAndVisible()
{
    makeKeyWindow();
    setHidden(false);
}

void Window::makeKeyWindow()
{
    Screen::main().setKeyWindow(window());
}

bool Window::isKeyWindow() const
{
    return Screen::main().keyWindow().get() == this;
}

}
