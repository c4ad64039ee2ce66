#include "TaskHall/AppTaskOpening.h"

#include "Application/MyUserDefault.h"
#include "LB_Utilities/IsEmply.h"
#include "TaskHall/InstallButtonStyle.h"
#include "TaskHall/SignInRule.h"
#include "UI/Application.h"

AppTaskOpening::Outcome AppTaskOpening::open(const std::string& scheme, const kit::Value& steps, int signInState)
{
    if (IsEmply::isEmply(scheme) || !kit::Application::shared().openURL(InstallButtonStyle::schemeAddress(scheme))) {
        return Outcome::Install;
    }
    if (!SignInRule::opensForSignIn(steps, signInState)) {
        return Outcome::Opened;
    }
    MyUserDefault::standardUserDefaults().setIsOpenApp(true);
    return Outcome::OpenedForSignIn;
}
