/*
 * Checks which key chords ShellCommands takes as commands and what each command does to the shared
 * application, airplane mode, the notification center and the accelerometer; it also checks the
 * SdlAccelerometerSource gravity conversion. The fixture stops SDL text input, launches the shared
 * application with a PushRecorder delegate so the state starts at Active, and builds the
 * dictionary payload used by the push tests. Commands are reached either through handle, given a
 * synthetic key-down event, which returns whether the key was taken, or through perform directly.
 */
#include "ShellCommands.h"

#include "Device/Accelerometer.h"
#include "Device/Shake.h"
#include "Foundation/NotificationCenter.h"
#include "Net/AirplaneMode.h"
#include "SdlAccelerometerSource.h"
#include "ShellTestFixture.h"
#include "UI/Application.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Command = ShellCommands::Command;

// Records the application state at each delivery along with its payload, so tests can tell a
// delivery in front from one that opens the application.
class PushRecorder : public kit::ApplicationDelegate {
public:
    void didReceiveRemoteNotification(kit::Application& application, const kit::Value& payload) override
    {
        received.push_back({application.state(), payload});
    }
    std::vector<std::pair<kit::ApplicationState, kit::Value>> received;
};

// The zero-initialised event has repeat 0, so it reads as a fresh press unless a test sets repeat
// itself.
SDL_Event keyDown(SDL_Keycode key, Uint16 modifiers = KMOD_NONE)
{
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.mod = modifiers;
    return event;
}

class ShellCommandsTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        SDL_StopTextInput();
        payload = kit::Value::dictionary();
        payload.set("jp", "42");
        // Launching makes the state Active, which the Home test asserts before it presses
        // anything.
        kit::Application::shared().launch(delegate);
    }

    std::shared_ptr<PushRecorder> delegate = std::make_shared<PushRecorder>();
    kit::Value payload;
};

TEST_F(ShellCommandsTest, OnlyKeysThatTypingNeverProducesStandForCommands)
{
    struct Case {
        SDL_Keycode key;
        Uint16 modifiers;
        std::optional<Command> expected;
    };
    const Case cases[] = {
        {SDLK_F1, KMOD_NONE, Command::Home},
        {SDLK_F2, KMOD_NONE, Command::Shake},
        {SDLK_F3, KMOD_NONE, Command::Push},
        {SDLK_F4, KMOD_NONE, Command::AirplaneMode},
        {SDLK_F1, KMOD_LSHIFT, Command::Home},
        {SDLK_h, KMOD_LALT, Command::Home},
        {SDLK_s, KMOD_RALT, Command::Shake},
        {SDLK_p, KMOD_LALT, Command::Push},
        {SDLK_a, KMOD_LALT, Command::AirplaneMode},
        // Plain and shifted letters are text, never commands.
        {SDLK_h, KMOD_NONE, std::nullopt},
        {SDLK_s, KMOD_NONE, std::nullopt},
        {SDLK_p, KMOD_NONE, std::nullopt},
        {SDLK_a, KMOD_NONE, std::nullopt},
        {SDLK_a, KMOD_LSHIFT, std::nullopt},
        {SDLK_a, KMOD_CAPS, std::nullopt},
        // Ctrl chords are the text's (Ctrl+V pastes), and Ctrl+Alt is AltGr.
        {SDLK_a, KMOD_LCTRL, std::nullopt},
        {SDLK_a, Uint16(KMOD_LCTRL | KMOD_LALT), std::nullopt},
        {SDLK_b, KMOD_LALT, std::nullopt},
        {SDLK_F5, KMOD_NONE, std::nullopt},
    };
    // The key name and modifier bits are streamed so that a failing case can be told apart from
    // the others.
    for (const Case& c : cases)
        EXPECT_EQ(ShellCommands::commandForKey(c.key, c.modifiers), c.expected)
            << SDL_GetKeyName(c.key) << " with modifiers " << c.modifiers;
}

TEST_F(ShellCommandsTest, AirplaneKeyTurnsAirplaneModeOnAndOff)
{
    ShellCommands commands;
    commands.perform(Command::AirplaneMode);
    EXPECT_TRUE(kit::AirplaneMode::isOn());
    // Each perform flips airplane mode, so two calls bring it back to off.
    commands.perform(Command::AirplaneMode);
    EXPECT_FALSE(kit::AirplaneMode::isOn());
}

TEST_F(ShellCommandsTest, HomeKeySendsTheApplicationToTheBackgroundAndBack)
{
    ShellCommands commands;
    auto& application = kit::Application::shared();
    ASSERT_EQ(application.state(), kit::ApplicationState::Active);

    EXPECT_TRUE(commands.handle(keyDown(SDLK_F1)));
    EXPECT_EQ(application.state(), kit::ApplicationState::Background);
    // A plain h is text, so handle returns false and the state stays Background; Alt+H then
    // toggles Home back to Active.
    EXPECT_FALSE(commands.handle(keyDown(SDLK_h)));
    EXPECT_EQ(application.state(), kit::ApplicationState::Background);
    EXPECT_TRUE(commands.handle(keyDown(SDLK_h, KMOD_LALT)));
    EXPECT_EQ(application.state(), kit::ApplicationState::Active);

    SDL_Event repeat = keyDown(SDLK_F1);
    repeat.key.repeat = 1;
    // A key event with repeat set is not taken and changes nothing, so a held F1 does not flip the
    // state again.
    EXPECT_FALSE(commands.handle(repeat));
    EXPECT_EQ(application.state(), kit::ApplicationState::Active);
}

TEST_F(ShellCommandsTest, ShakeKeyPostsTheShakeNotification)
{
    int shakes = 0;
    auto owner = std::make_shared<int>(0);
    kit::NotificationCenter::defaultCenter().addObserver(owner, kit::kDeviceShakeNotification,
                                                         [&](const kit::Notification&) { ++shakes; });
    ShellCommands commands;
    commands.handle(keyDown(SDLK_F2));
    commands.handle(keyDown(SDLK_s));
    commands.handle(keyDown(SDLK_s, KMOD_LALT));
    // F2 and Alt+S each post the notification, while the plain s does not, which gives 2.
    EXPECT_EQ(shakes, 2);
}

TEST_F(ShellCommandsTest, ShakeKeyInjectsABurstAboveTwoGOnTheAccelerometer)
{
    auto& accelerometer = kit::Accelerometer::shared();
    // Reset clears any samples injected by earlier tests, so the burst count starts from zero.
    accelerometer.reset();
    ShellCommands commands;
    commands.handle(keyDown(SDLK_F2));
    EXPECT_EQ(accelerometer.pendingInjectedSamples(), static_cast<std::size_t>(kit::Accelerometer::kShakeBurstSamples));
    // The loop reads until no injected samples are pending and checks that each x value is beyond
    // 2 g; the final reset leaves nothing behind for later tests.
    while (accelerometer.pendingInjectedSamples() > 0)
        EXPECT_GT(std::abs(accelerometer.read().x), 2.0);
    accelerometer.reset();
}

TEST(SdlAccelerometerSource, ReadsMetresPerSecondSquaredInStandardGravity)
{
    // 19.6133 is twice 9.80665, the standard gravity, and -9.80665 is -1 g; a zero reading stays
    // exactly zero.
    const float reading[3] = {19.6133f, -9.80665f, 0.0f};
    const kit::Acceleration sample = SdlAccelerometerSource::inStandardGravity(reading);
    EXPECT_NEAR(sample.x, 2.0, 1e-6);
    EXPECT_NEAR(sample.y, -1.0, 1e-6);
    EXPECT_EQ(sample.z, 0.0);
}

TEST_F(ShellCommandsTest, PushKeyDeliversThePayloadReceivedInFrontOpenedFromTheBackground)
{
    // Alt+P first delivers while Active, then Home sends the application to the background, and F3
    // delivers as though the notification had been opened.
    ShellCommands commands(payload);
    commands.handle(keyDown(SDLK_p, KMOD_LALT));
    commands.perform(Command::Home);
    commands.handle(keyDown(SDLK_F3));

    ASSERT_EQ(delegate->received.size(), 2u);
    EXPECT_EQ(delegate->received[0].first, kit::ApplicationState::Active);
    EXPECT_EQ(delegate->received[0].second, payload);
    // Opened from the notification list: it arrives while the application
    // comes forward, which then becomes active.
    EXPECT_EQ(delegate->received[1].first, kit::ApplicationState::Inactive);
    EXPECT_EQ(kit::Application::shared().state(), kit::ApplicationState::Active);
}

TEST_F(ShellCommandsTest, PushKeyWithoutAPayloadDoesNothing)
{
    ShellCommands commands;
    // The key is still taken (true) even though no payload exists to deliver.
    EXPECT_TRUE(commands.handle(keyDown(SDLK_F3)));
    EXPECT_TRUE(delegate->received.empty());
}

}
