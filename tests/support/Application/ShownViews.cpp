/*
 * Finds what shows on the main screen by walking the windows and their view trees front to back,
 * returning the first view a predicate accepts. The label, button and text-field lookups differ
 * only in their predicate and cast. The alert and toast checks ask the platform's visible alert
 * and the shared toast directly.
 */
#include "support/Application/ShownViews.h"

#include "Presentation/StatusBar.h"
#include "UI/AlertView.h"
#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/Screen.h"
#include "UI/TextField.h"
#include "UI/Window.h"

#include <functional>

namespace {

bool isShowing(const kit::View& view)
{
    return !view.isHidden() && view.alpha() > 0;
}

std::shared_ptr<kit::View> frontMostShowing(const std::function<bool(const kit::View&)>& matches)
{
    std::function<std::shared_ptr<kit::View>(const std::shared_ptr<kit::View>&)> search =
        [&](const std::shared_ptr<kit::View>& view) -> std::shared_ptr<kit::View> {
        // A hidden or fully transparent view ends the search of its whole subtree, so a label
        // inside a hidden container is never found.
        if (!isShowing(*view))
            return nullptr;
        const auto& subviews = view->subviews();
        // The last subview draws on top, so it is searched first. A view's own match is checked
        // only after all its subviews, because they draw over it.
        for (auto subview = subviews.rbegin(); subview != subviews.rend(); ++subview) {
            if (auto found = search(*subview))
                return found;
        }
        return matches(*view) ? view : nullptr;
    };
    const auto windows = kit::Screen::main().windows();
    // The last window in the screen's list is taken as the front one.
    for (auto window = windows.rbegin(); window != windows.rend(); ++window) {
        if (auto found = search(*window))
            return found;
    }
    return nullptr;
}

}

std::shared_ptr<kit::Label> ShownViews::label(const std::string& text)
{
    return std::dynamic_pointer_cast<kit::Label>(frontMostShowing([&](const kit::View& view) {
        const auto* label = dynamic_cast<const kit::Label*>(&view);
        return label && label->text() == text;
    }));
}

std::shared_ptr<kit::Button> ShownViews::button(const std::string& title)
{
    return std::dynamic_pointer_cast<kit::Button>(frontMostShowing([&](const kit::View& view) {
        const auto* button = dynamic_cast<const kit::Button*>(&view);
        return button && button->currentTitle() == title;
    }));
}

std::shared_ptr<kit::TextField> ShownViews::textField()
{
    return std::dynamic_pointer_cast<kit::TextField>(
        frontMostShowing([](const kit::View& view) { return dynamic_cast<const kit::TextField*>(&view) != nullptr; }));
}

bool ShownViews::alert(const std::string& title, const std::optional<std::string>& message)
{
    const auto alert = kit::AlertView::visibleAlert();
    return alert && alert->title() == title && (!message || alert->message() == *message);
}

bool ShownViews::toast(const std::string& text)
{
    const auto toast = StatusBar::sharedView();
    return toast->isShowing() && toast->stringLabel()->text() == text;
}
