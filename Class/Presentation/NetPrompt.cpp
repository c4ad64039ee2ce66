#include "Presentation/NetPrompt.h"

#include "Presentation/NetAlertRetries.h"

#include <utility>

namespace {

struct SharedAlert {
    std::shared_ptr<kit::AlertView> alert;
    // Who is waiting for its button, when a giver-up showed it.
    std::shared_ptr<NetAlertRetries> retries;
    // Who gave up without a word while no such alert showed: they wait for
    // the button of the next one.
    std::shared_ptr<NetAlertRetries> next;
};

// Whether the alert showing was shown through showUnlessShowing(), so that
// its button reaches those who wait.
bool showsRetries(const SharedAlert& current)
{
    return current.alert && current.retries && current.alert->delegate() == current.retries;
}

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
        if (showsRetries(current))
            current.retries->add(std::move(delegate), tag);
        return false;
    }
    auto alert = showNetAlert();
    current.retries = current.next ? std::exchange(current.next, nullptr) : NetAlertRetries::create();
    current.retries->add(std::move(delegate), tag);
    alert->setDelegate(current.retries);
    alert->setTag(tag);
    alert->show();
    return true;
}

void NetPrompt::waitForButton(std::weak_ptr<kit::AlertViewDelegate> delegate, int tag)
{
    auto& current = shared();
    if (showsRetries(current)) {
        current.retries->add(std::move(delegate), tag);
        return;
    }
    if (!current.next)
        current.next = NetAlertRetries::create();
    current.next->add(std::move(delegate), tag);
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
