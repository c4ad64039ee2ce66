#pragma once

#include "UI/AlertView.h"

#include <memory>
#include <string>
#include <utility>

// Receives the button clicks of an RvAlertView.
class RvAlertViewDelegate {
public:
    virtual ~RvAlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) = 0;
};

// An alert that is its own alert delegate and hands each button click on,
// unchanged, to its rvAlertViewDelegate. The delegate is a weak reference: a
// click while it is gone goes nowhere. Buttons are added with
// addButtonWithTitle(). Main thread only.
class RvAlertView : public kit::AlertView, public kit::AlertViewDelegate {
public:
    static std::shared_ptr<RvAlertView> create(std::string title = {}, std::string message = {});

    RvAlertView(Token token, std::string title, std::string message);

    std::shared_ptr<RvAlertViewDelegate> rvAlertViewDelegate() const { return rvAlertViewDelegate_.lock(); }
    void setRvAlertViewDelegate(std::weak_ptr<RvAlertViewDelegate> delegate)
    {
        rvAlertViewDelegate_ = std::move(delegate);
    }

    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

private:
    std::weak_ptr<RvAlertViewDelegate> rvAlertViewDelegate_;
};
