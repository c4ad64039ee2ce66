#pragma once

#include "Graphics/Color.h"
#include "UI/Button.h"

#include <string>

class GameGroup;

// The look of an open app task's install button, chosen each time its row is
// drawn. While today's sign-in of a joined or finished task is still open and
// its application is installed (its scheme opens), the button is the orange
// sign-in button "签到 +N金豆" with the task's sign-in beans; otherwise it is
// the green "安装/打开". A plain value, any thread; apply() on the main thread.
class InstallButtonStyle {
public:
    enum class Kind { SignIn, Install };

    static constexpr kit::Color kSignInColor = kit::Color::rgb(255, 170, 25);
    static constexpr kit::Color kSignInHighlightedColor = kit::Color::rgb(249, 205, 121);
    static constexpr kit::Color kInstallColor = kit::Color::rgb(112, 166, 35);
    static constexpr kit::Color kInstallHighlightedColor = kit::Color::rgb(160, 210, 90);
    static constexpr const char* kInstallTitle = "安装/打开";

    // `missionState`, `signIn` and `signInState` as the task carries them.
    static InstallButtonStyle forTask(int missionState, int signIn, int signInState, bool schemeOpens);
    // The same for a task, asking the platform whether its scheme opens.
    static InstallButtonStyle forGroup(const GameGroup& task);

    Kind kind() const { return kind_; }
    const std::string& title() const { return title_; }
    kit::Color color() const;
    kit::Color highlightedColor() const;

    // Sets the button's title and its normal and highlighted backgrounds.
    void applyTo(kit::Button& button) const;

    // The address that opens a task application: "<scheme>://".
    static std::string schemeAddress(const std::string& scheme);

private:
    InstallButtonStyle(Kind kind, std::string title);

    Kind kind_;
    std::string title_;
};
