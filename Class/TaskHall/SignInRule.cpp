/*
 * Decides sign-ins from the settings store. opensForSignIn checks the first step and the sign-in
 * state. atActivation compares the seconds counted for the last scheme with requiredSeconds and
 * the tapped task's status, then looks up that scheme's app id.
 */
#include "TaskHall/SignInRule.h"

#include "Base/MyUserDefault.h"

bool SignInRule::opensForSignIn(const std::vector<kit::Value>& steps, int signInState)
{
    return !steps.empty() && steps.front()["State"].intValue() == kDoneStepState && signInState == kSignInStateOpen;
}

int SignInRule::requiredSeconds()
{
    const kit::Value limit = MyUserDefault::standardUserDefaults().getSignFreshTime();
    return limit.isNothing() || limit.isNull() ? kDefaultSignFreshSeconds : limit.intValue();
}

SignInRule::Decision SignInRule::atActivation(const std::optional<std::string>& installScheme)
{
    MyUserDefault& settings = MyUserDefault::standardUserDefaults();
    const std::string countedScheme = settings.getAppSchemes().stringValue();
    const int seconds = settings.getAppSchemesTime(countedScheme).intValue();
    // With no tapped task the status counts as open, so only the counted seconds decide.
    const int status = installScheme ? settings.getAppSchemesStatus(*installScheme).intValue() : kSignInOpenStatus;
    if (seconds < requiredSeconds() || status != kSignInOpenStatus) {
        return {Action::ReloadTable, {}};
    }
    const kit::Value appId = settings.getAppAppIdWithSchemes(countedScheme);
    // When there are enough seconds but no stored app id, the task hall neither sends a sign-in
    // nor reloads the table.
    if (appId.isNothing() || appId.isNull()) {
        return {Action::Nothing, {}};
    }
    return {Action::SendSignIn, appId.description()};
}
