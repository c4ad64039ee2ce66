#include "Presentation/RvAlertView.h"

std::shared_ptr<RvAlertView> RvAlertView::create(std::string title, std::string message)
{
    auto alert = std::make_shared<RvAlertView>(Token{}, std::move(title), std::move(message));
    // The alert queue keeps a showing alert alive, so a weak reference to
    // itself is enough.
    alert->setDelegate(std::static_pointer_cast<kit::AlertViewDelegate>(alert));
    return alert;
}

RvAlertView::RvAlertView(Token token, std::string title, std::string message)
    : kit::AlertView(token, std::move(title), std::move(message), {})
{
}

void RvAlertView::alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex)
{
    if (auto delegate = rvAlertViewDelegate_.lock()) {
        delegate->alertViewClickedButtonAtIndex(alert, buttonIndex);
    }
}
