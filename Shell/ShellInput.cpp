#include "ShellInput.h"

#include "ScreenWindow.h"
#include "UI/Screen.h"

#include <utility>

ShellInput::ShellInput(std::optional<kit::Value> pushPayload)
    : typing_(ScreenWindow::kWindowScale), commands_(std::move(pushPayload)),
      wheel_(kit::Screen::main(), ScreenWindow::kWindowScale), mouse_(kit::Screen::main(), ScreenWindow::kWindowScale)
{
}

void ShellInput::handle(const SDL_Event& event)
{
    if (typing_.handle(event) || commands_.handle(event) || clipboard_.handle(event) || wheel_.handle(event))
        return;
    mouse_.handle(event);
}
