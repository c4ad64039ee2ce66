/*
 * Maps key presses to the shell's commands and performs them. handle() takes only fresh key-downs.
 * commandForKey() picks a command from a function key or an Alt chord, and perform() sends it to
 * the application, the accelerometer and notification center, or airplane mode.
 */
#include "ShellCommands.h"

#include "Device/Accelerometer.h"
#include "Device/Shake.h"
#include "Foundation/NotificationCenter.h"
#include "Net/AirplaneMode.h"
#include "UI/Application.h"

std::optional<ShellCommands::Command> ShellCommands::commandForKey(SDL_Keycode key, Uint16 modifiers)
{
    // Function keys count whatever modifiers are held.
    switch (key) {
    case SDLK_F1:
        return Command::Home;
    case SDLK_F2:
        return Command::Shake;
    case SDLK_F3:
        return Command::Push;
    case SDLK_F4:
        return Command::AirplaneMode;
    default:
        break;
    }
    // Alt+H gives Home, but Ctrl+Alt+H and plain H give nothing.
    const bool altChord = (modifiers & KMOD_ALT) != 0 && (modifiers & KMOD_CTRL) == 0;
    if (!altChord)
        return std::nullopt;
    switch (key) {
    case SDLK_h:
        return Command::Home;
    case SDLK_s:
        return Command::Shake;
    case SDLK_p:
        return Command::Push;
    case SDLK_a:
        return Command::AirplaneMode;
    default:
        return std::nullopt;
    }
}

ShellCommands::ShellCommands(std::optional<kit::Value> pushPayload) : pushPayload_(std::move(pushPayload)) {}

bool ShellCommands::handle(const SDL_Event& event)
{
    // Auto-repeat events are ignored, so holding F4 toggles airplane mode once, not on every
    // repeat.
    if (event.type != SDL_KEYDOWN || event.key.repeat)
        return false;
    const auto command = commandForKey(event.key.keysym.sym, event.key.keysym.mod);
    if (!command)
        return false;
    perform(*command);
    return true;
}

void ShellCommands::perform(Command command)
{
    switch (command) {
    case Command::Home:
        pressHome();
        break;
    case Command::Shake:
        shake();
        break;
    case Command::Push:
        deliverPush();
        break;
    case Command::AirplaneMode:
        kit::AirplaneMode::setOn(!kit::AirplaneMode::isOn());
        break;
    }
}

void ShellCommands::pressHome()
{
    auto& application = kit::Application::shared();
    // Any state other than background sends the application to the background, so each press
    // toggles.
    if (application.state() == kit::ApplicationState::Background)
        application.enterForeground();
    else
        application.enterBackground();
}

void ShellCommands::shake()
{
    // Samples are injected before the notification is posted.
    kit::Accelerometer::shared().injectShake();
    kit::NotificationCenter::defaultCenter().post(kit::kDeviceShakeNotification);
}

void ShellCommands::deliverPush()
{
    // Without a payload from the constructor, Push does nothing.
    if (!pushPayload_)
        return;
    auto& application = kit::Application::shared();
    // In the background the payload opens the application as from the notification list; otherwise
    // it is received in place.
    if (application.state() == kit::ApplicationState::Background)
        application.openRemoteNotification(*pushPayload_);
    else
        application.receiveRemoteNotification(*pushPayload_);
}
