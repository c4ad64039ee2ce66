/*
 * Builds the smoke-test window and writes the latest thing done to the application into its event
 * label. didFinishLaunching builds the window first, then observes shake notifications and shows
 * the push payload that launched the application, if there was one. The button's TouchUpInside
 * target is countTap, which bumps taps_ and rewrites the count label. makeTour finds that button
 * by its title and waits for the count label to read tapCountText(1). It relies on the same
 * strings the window shows.
 */
#include "SmokeTestScene.h"

#include "Device/Shake.h"
#include "Foundation/NotificationCenter.h"
#include "Tour.h"
#include "UI/Application.h"
#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/Screen.h"
#include "UI/Window.h"

namespace {

// Layout in points. Rows sit at kTitleTop plus a multiple of kLineHeight: the title at 80, the
// count at 140, the button at 200 and the event label at 290, three lines tall.
constexpr double kMargin = 20;
constexpr double kTitleTop = 80;
constexpr double kLineHeight = 30;
constexpr double kButtonWidth = 160;
constexpr double kButtonHeight = 44;
constexpr double kButtonCornerRadius = 6;
constexpr kit::Color kBackground = kit::Color::rgb(240, 240, 240);
constexpr kit::Color kButtonColor = kit::Color::rgb(0, 122, 255);

// Every label is centred and spans the frame it is given.
std::shared_ptr<kit::Label> makeLabel(const kit::Rect& frame, std::string text)
{
    auto label = kit::Label::create(frame);
    label->setTextAlignment(kit::TextAlignment::Center);
    label->setText(std::move(text));
    return label;
}

}

std::shared_ptr<SmokeTestScene> SmokeTestScene::create()
{
    return std::make_shared<SmokeTestScene>();
}

std::string SmokeTestScene::tapCountText(int taps)
{
    return "Taps: " + std::to_string(taps);
}

bool SmokeTestScene::didFinishLaunching(kit::Application&, const kit::Value& options)
{
    // The window is built before any event can be shown, because showEvent drops text while
    // eventLabel_ is null, so a launching push would otherwise be lost.
    buildWindow();
    kit::NotificationCenter::defaultCenter().addObserver(
        weak_from_this(), kit::kDeviceShakeNotification, [weak = weak_from_this()](const kit::Notification&) {
            if (auto scene = weak.lock())
                scene->showEvent("Shake");
        });
    const kit::Value push = options[kit::kLaunchOptionsRemoteNotificationKey];
    // Only a dictionary under the remote-notification key counts as a launching push; any other
    // value shows nothing.
    if (push.isDictionary())
        showEvent("Launched by push: " + push.description());
    return true;
}

void SmokeTestScene::didEnterBackground(kit::Application&)
{
    showEvent("Background");
}

void SmokeTestScene::didBecomeActive(kit::Application&)
{
    // Only a "Background" line is replaced, so coming back to the front never hides a shake or
    // push shown since.
    if (eventLabel_ && eventLabel_->text() == "Background")
        showEvent("Back in front");
}

void SmokeTestScene::didReceiveRemoteNotification(kit::Application&, const kit::Value& payload)
{
    showEvent("Push: " + payload.description());
}

void SmokeTestScene::buildWindow()
{
    const kit::Rect bounds = kit::Screen::main().bounds();
    // Labels are as wide as the screen less a margin on each side, for example 320 − 40 = 280
    // points.
    const double width = bounds.size.width - 2 * kMargin;
    window_ = kit::Window::create();
    window_->setBackgroundColor(kBackground);

    window_->addSubview(makeLabel({{kMargin, kTitleTop}, {width, kLineHeight}}, kTitle));
    tapCountLabel_ = makeLabel({{kMargin, kTitleTop + 2 * kLineHeight}, {width, kLineHeight}}, tapCountText(0));
    window_->addSubview(tapCountLabel_);

    // The button is centred horizontally: on a 320-point screen its left edge is at (320 − 160) /
    // 2 = 80.
    button_ = kit::Button::create(
        {{(bounds.size.width - kButtonWidth) / 2, kTitleTop + 4 * kLineHeight}, {kButtonWidth, kButtonHeight}});
    button_->setBackgroundColor(kButtonColor);
    button_->setCornerRadius(kButtonCornerRadius);
    button_->setTitle(kButtonTitle, kit::ControlState::Normal);
    // shared_from_this requires the scene to be owned by a shared_ptr already, which create()
    // ensures. This is why the window is built in didFinishLaunching and not in a constructor.
    button_->addTarget(shared_from_this(), "countTap", &SmokeTestScene::countTap, kit::ControlEvents::TouchUpInside);
    window_->addSubview(button_);

    // The event label starts empty and is three lines tall.
    eventLabel_ = makeLabel({{kMargin, kTitleTop + 7 * kLineHeight}, {width, 3 * kLineHeight}}, {});
    eventLabel_->setNumberOfLines(0);
    window_->addSubview(eventLabel_);

    window_->makeKeyAndVisible();
}

void SmokeTestScene::countTap()
{
    ++taps_;
    // The count label is set to exactly tapCountText(taps_), which is the text the tour's second
    // step looks for.
    tapCountLabel_->setText(tapCountText(taps_));
}

void SmokeTestScene::showEvent(const std::string& text)
{
    // Events that arrive before the window exists are ignored.
    if (eventLabel_)
        eventLabel_->setText(text);
}

Tour SmokeTestScene::makeTour()
{
    // The search runs again on each call, so it finds the button in whatever view tree is current
    // when a step checks or acts.
    auto findButton = [] {
        return Tour::findView([](const kit::View& view) {
            const auto* button = dynamic_cast<const kit::Button*>(&view);
            // Both the type and the title must match, so a label with the same text is not taken
            // for the button.
            return button && button->currentTitle() == kButtonTitle;
        });
    };
    auto showsOneTap = [] {
        return Tour::findView([](const kit::View& view) {
                   const auto* label = dynamic_cast<const kit::Label*>(&view);
                   return label && label->text() == tapCountText(1);
               }) != nullptr;
    };
    Tour tour;
    // The first step waits for the button, taps it and takes no screenshot, so the only picture is
    // the one taken at "tapped".
    tour.add({.name = "launched",
              .ready = [findButton] { return findButton() != nullptr; },
              .action = [findButton] { Tour::tap(findButton()); },
              .screenshot = false});
    // This step has no action. It is ready once a label reads "Taps: 1", which the tap in the
    // previous step should produce.
    tour.add({.name = "tapped", .ready = showsOneTap});
    return tour;
}
