#pragma once

#include "UI/ApplicationDelegate.h"

#include <memory>
#include <string>

namespace kit {
class Button;
class Label;
class Window;
}

class Tour;

// The shell's own smoke-test scene: a delegate that shows one window with a
// title, a button that counts its taps, and a line telling the last thing
// the shell did to the application (home, shake, push). It lets the shell's
// tests run and check the host without the application.
//
// Main thread only.
class SmokeTestScene : public kit::ApplicationDelegate, public std::enable_shared_from_this<SmokeTestScene> {
public:
    static constexpr const char* kTitle = "zomarvik shell smoke test";
    static constexpr const char* kButtonTitle = "Tap me";

    static std::shared_ptr<SmokeTestScene> create();

    bool didFinishLaunching(kit::Application& application, const kit::Value& options) override;
    void didEnterBackground(kit::Application& application) override;
    void didBecomeActive(kit::Application& application) override;
    void didReceiveRemoteNotification(kit::Application& application, const kit::Value& payload) override;

    // Its tour: taps the button once and takes one screenshot, "tapped".
    static Tour makeTour();

    // "Taps: N".
    static std::string tapCountText(int taps);

    const std::shared_ptr<kit::Button>& button() const { return button_; }
    const std::shared_ptr<kit::Label>& tapCountLabel() const { return tapCountLabel_; }
    const std::shared_ptr<kit::Label>& eventLabel() const { return eventLabel_; }
    int taps() const { return taps_; }

private:
    void buildWindow();
    void countTap();
    void showEvent(const std::string& text);

    std::shared_ptr<kit::Window> window_;
    std::shared_ptr<kit::Button> button_;
    std::shared_ptr<kit::Label> tapCountLabel_;
    std::shared_ptr<kit::Label> eventLabel_;
    int taps_ = 0;
};
