#include "Base/NetPrompt.h"

#include "Base/NetAlertRetries.h"

namespace {

struct SharedAlert {
    std::shared_ptr<kit::AlertView> alert;
    // Who is waiting for its button, when a giver-up showed it.
    std::shared_ptr<NetAlertRetries> retries;
};

SharedAlert& shared()
{
    static SharedAlert alert;
    return alert;
}

}

std::shared_ptr<kit::AlertView> NetPrompt::showNetAlert()
{
    auto& alert = shared().alert;
    if (!alert)
        alert = kit::AlertView::create(kTitle, kMessage, {}, std::string(kButtonTitle));
    return alert;
}

bool NetPrompt::showUnlessShowing(std::weak_ptr<kit::AlertViewDelegate> delegate, int tag)
{
    auto& current = shared();
    if (isInit()) {
        // The alert's own delegate decides what its button does when it was
        // not shown through here; otherwise this one asks again with the rest.
        if (current.retries && current.alert->delegate() == current.retries)
            current.retries->add(std::move(delegate), tag);
        return false;
    }
    auto alert = showNetAlert();
    current.retries = NetAlertRetries::create();
    current.retries->add(std::move(delegate), tag);
    alert->setDelegate(current.retries);
    alert->setTag(tag);
    alert->show();
    return true;
}

bool NetPrompt::isInit()
{
    return shared().alert != nullptr;
}

void NetPrompt::resetNetAlertNil()
{
    shared().alert.reset();
    shared().retries.reset();
}
