/*
 * Tries the task's own application first and tells the caller which of three outcomes to act on.
 * Only an opening that counts toward a sign-in writes to the settings store.
 */
#include "TaskHall/AppTaskOpening.h"

#include "Base/MyUserDefault.h"
#include "LB_Utilities/IsEmply.h"
#include "TaskHall/GameGroup.h"
#include "TaskHall/InstallButtonStyle.h"
#include "TaskHall/SignInRule.h"
#include "UI/Application.h"

AppTaskOpening::Outcome AppTaskOpening::open(const GameGroup& task)
{
    const std::string scheme = task.schemes().value_or("");
    // An absent or empty scheme stops before openURL is tried, and a refused "<scheme>://" also
    // falls back to installing.
    if (IsEmply::isEmply(scheme) || !kit::Application::shared().openURL(InstallButtonStyle::schemeAddress(scheme))) {
        return Outcome::Install;
    }
    if (!SignInRule::opensForSignIn(task.subCells(), task.signInState())) {
        return Outcome::Opened;
    }
    MyUserDefault::standardUserDefaults().setIsOpenApp(true);
    return Outcome::OpenedForSignIn;
}
