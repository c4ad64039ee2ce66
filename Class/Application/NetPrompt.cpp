/*
 * Keeps one shared network alert, created on first use with fixed title, message and button, and
 * hands it out to callers. showUnlessShowing shows it only while none exists; resetNetAlertNil
 * must be called before another can be shown.
 */
#include "Application/NetPrompt.h"

namespace {

std::shared_ptr<kit::AlertView>& sharedAlert()
{
    // A function-local static, so the holder is made on first call and every caller sees the same
    // pointer.
    static std::shared_ptr<kit::AlertView> alert;
    return alert;
}

}

std::shared_ptr<kit::AlertView> NetPrompt::showNetAlert()
{
    auto& alert = sharedAlert();
    if (!alert)
        alert = kit::AlertView::create(kTitle, kMessage, {}, std::string(kButtonTitle));
    return alert;
}

bool NetPrompt::showUnlessShowing(std::weak_ptr<kit::AlertViewDelegate> delegate, int tag)
{
    // isInit is true from the moment showNetAlert creates the alert, even if nothing has shown it.
    if (isInit())
        return false;
    auto alert = showNetAlert();
    alert->setDelegate(std::move(delegate));
    alert->setTag(tag);
    alert->show();
    return true;
}

bool NetPrompt::isInit()
{
    return sharedAlert() != nullptr;
}

void NetPrompt::resetNetAlertNil()
{
    sharedAlert().reset();
}
