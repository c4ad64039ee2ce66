/*
 * Resets the shared UI state when the environment is built and again when it goes, so each test
 * starts with no screen content, animation, alert, action sheet, keyboard or camera state left by
 * another test, and leaves none behind.
 */
#include "Testing/UITestEnvironment.h"

#include "Device/Camera.h"
#include "Graphics/FixedTextMeasurer.h"
#include "Graphics/TextLayoutCache.h"
#include "Graphics/TextMeasurer.h"
#include "UI/ActionSheet.h"
#include "UI/AlertView.h"
#include "UI/Animation.h"
#include "UI/Keyboard.h"
#include "UI/Screen.h"
#include "UI/Window.h"

namespace kit {

UITestEnvironment::UITestEnvironment(Metrics metrics)
{
    Screen::main().reset();
    Animation::reset();
    AlertView::reset();
    ActionSheet::reset();
    Keyboard::shared().reset();
    Camera::resetShared();
    // Fixed metrics install a FixedTextMeasurer; Pango installs null in its place, which teardown
    // also does.
    TextMeasurer::install(metrics == Metrics::Fixed ? std::make_shared<const FixedTextMeasurer>() : nullptr);
    // Cleared after the measurer is swapped, so no layout cached under an earlier measurer is
    // reused.
    TextLayoutCache::forThisThread().clear();
}

UITestEnvironment::~UITestEnvironment()
{
    AlertView::reset();
    ActionSheet::reset();
    Keyboard::shared().reset();
    Camera::resetShared();
    Screen::main().reset();
    Animation::reset();
    TextMeasurer::install(nullptr);
}

std::shared_ptr<Window> UITestEnvironment::makeKeyWindow(Color background)
{
    auto window = Window::create();
    window->setBackgroundColor(background);
    window->makeKeyAndVisible();
    return window;
}

}
