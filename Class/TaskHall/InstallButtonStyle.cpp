/*
 * Chooses and paints the look of an app task's install button. forGroup gathers the task's
 * progress, sign-in beans and sign-in state, and whether its scheme opens; forTask decides between
 * the two kinds; applyTo sets the title and the colored backgrounds.
 */
#include "TaskHall/InstallButtonStyle.h"

#include "Presentation/ColorChangeTo.h"
#include "TaskHall/GameGroup.h"
#include "UI/Application.h"

namespace {

// The progress states in which a task can be signed in: joined and finished.
constexpr int kJoinedMissionState = 1;
constexpr int kFinishedMissionState = 2;
// A sign-in state of 0 means today's sign-in is still open.
constexpr int kSignInOpenState = 0;

std::string signInTitle(int beans)
{
    return "签到 +" + std::to_string(beans) + "金豆";
}

}

InstallButtonStyle::InstallButtonStyle(Kind kind, std::string title)
    : kind_(kind)
    , title_(std::move(title))
{
}

InstallButtonStyle InstallButtonStyle::forTask(int missionState, int signIn, int signInState, bool schemeOpens)
{
    // Example: mission state 2, 500 beans, sign-in state 0 and an opening scheme give the sign-in
    // button "签到 +500金豆". A sign-in state of 1, or 0 beans, gives the install button instead.
    const bool joined = missionState == kJoinedMissionState || missionState == kFinishedMissionState;
    if (joined && signIn > 0 && signInState == kSignInOpenState && schemeOpens) {
        return {Kind::SignIn, signInTitle(signIn)};
    }
    return {Kind::Install, kInstallTitle};
}

InstallButtonStyle InstallButtonStyle::forGroup(const GameGroup& task)
{
    // A task without a scheme is still asked about, with the bare address "://".
    const bool schemeOpens = kit::Application::shared().canOpenURL(schemeAddress(task.schemes().value_or("")));
    return forTask(task.missionState(), task.signIn(), task.signInState(), schemeOpens);
}

kit::Color InstallButtonStyle::color() const
{
    return kind_ == Kind::SignIn ? kSignInColor : kInstallColor;
}

kit::Color InstallButtonStyle::highlightedColor() const
{
    return kind_ == Kind::SignIn ? kSignInHighlightedColor : kInstallHighlightedColor;
}

void InstallButtonStyle::applyTo(kit::Button& button) const
{
    button.setBackgroundImage(ColorChangeTo::createImageWithColor(color()), kit::ControlState::Normal);
    button.setBackgroundImage(ColorChangeTo::createImageWithColor(highlightedColor()), kit::ControlState::Highlighted);
    button.setTitle(title_, kit::ControlState::Normal);
}

std::string InstallButtonStyle::schemeAddress(const std::string& scheme)
{
    return scheme + "://";
}
