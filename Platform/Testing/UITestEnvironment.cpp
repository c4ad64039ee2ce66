#include "Testing/UITestEnvironment.h"

#include "Graphics/FixedTextMeasurer.h"
#include "Graphics/TextMeasurer.h"
#include "UI/Animation.h"
#include "UI/Screen.h"
#include "UI/Window.h"

namespace kit {

UITestEnvironment::UITestEnvironment(Metrics metrics)
{
    Screen::main().reset();
    Animation::reset();
    TextMeasurer::install(metrics == Metrics::Fixed ? std::make_shared<const FixedTextMeasurer>() : nullptr);
}

UITestEnvironment::~UITestEnvironment()
{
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
