#include "ShellInput.h"

#include "UI/Application.h"
#include "UI/Screen.h"

#include <utility>

ShellInput::ShellInput(const WindowTransform& transform, std::optional<kit::Value> pushPayload)
    : typing_(transform), commands_(std::move(pushPayload)), wheel_(kit::Screen::main(), transform),
      mouse_(kit::Screen::main(), transform)
{
}

void ShellInput::handle(const SDL_Event& event)
{
    if (typing_.handle(event) || commands_.handle(event) || clipboard_.handle(event))
        return;
    // In the background the phone shows another application: the mouse and
    // the wheel reach nothing of this one (a press already made still ends).
    if (kit::Application::shared().state() == kit::ApplicationState::Background && !mouse_.isPressed())
        return;
    if (!wheel_.handle(event))
        mouse_.handle(event);
}
