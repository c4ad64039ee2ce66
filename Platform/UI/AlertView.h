#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

// An alert: a title, a message and buttons on a centred panel over a dimmed
// screen, in a window of the alert level. The cancel button, when there is
// one, has index 0; the other buttons follow in the order given. Two
// buttons sit side by side (cancel on the left); otherwise they are stacked,
// the cancel button last.
//
// One alert shows at a time. show() while another alert shows queues the
// alert; it shows when the alerts before it have gone. A tap on a button
// calls the delegate's alertViewClickedButtonAtIndex, then dismisses the
// alert (unless the delegate dismissed it already), calling
// alertViewWillDismissWithButtonIndex and, once it has faded out,
// alertViewDidDismissWithButtonIndex. dismissWithClickedButtonIndex() does
// the same without the click. The delegate is a weak reference: one that is
// gone is not called.
//
// When the buttons take a tap (ButtonReadiness, set before show()): by
// default once the alert has faded in (AlertChrome); a click during the
// fade reaches what lies under the alert. An alert that asks the user to
// confirm something that cannot be undone, such as spending, is Deliberate:
// its buttons take no tap until it has been fully shown for
// kDeliberateSeconds, each time it shows. Until then its buttons are grey,
// and the alert takes every touch on the screen and answers none, so neither
// click of a double-click on what opened it, nor a press begun in that time,
// answers it (browsers hold the buttons of their install and download
// dialogs back in the same way).
//
// While it shows or waits, an alert is kept alive by the alert queue, so
// whoever shows it need not hold it. Main thread only.
namespace kit {

class AlertView;
class View;
class Window;

class AlertViewDelegate {
public:
    virtual ~AlertViewDelegate() = default;
    virtual void alertViewClickedButtonAtIndex(AlertView& /*alert*/, int /*buttonIndex*/) {}
    virtual void alertViewWillDismissWithButtonIndex(AlertView& /*alert*/, int /*buttonIndex*/) {}
    virtual void alertViewDidDismissWithButtonIndex(AlertView& /*alert*/, int /*buttonIndex*/) {}
};

class Button;

class AlertView : public std::enable_shared_from_this<AlertView> {
public:
    virtual ~AlertView() = default;

    enum class ButtonReadiness { AfterFadeIn, Deliberate };
    // How long a Deliberate alert is fully shown before its buttons take a tap.
    static constexpr double kDeliberateSeconds = 0.5;

    static constexpr double kPanelWidthPoints = 270;
    static constexpr double kPanelMarginPoints = 16;
    static constexpr double kPanelCornerRadius = 7;
    static constexpr double kTitleFontSize = 17;
    static constexpr double kMessageFontSize = 13;

    static std::shared_ptr<AlertView> create(std::string title, std::string message,
                                             std::weak_ptr<AlertViewDelegate> delegate = {},
                                             std::optional<std::string> cancelButtonTitle = std::nullopt,
                                             std::vector<std::string> otherButtonTitles = {});

    // The alert on the screen now, if any.
    static std::shared_ptr<AlertView> visibleAlert();
    // Alerts waiting for their turn, oldest first.
    static std::vector<std::shared_ptr<AlertView>> waitingAlerts();
    // Forgets every alert without calling anyone; tests call it between cases.
    static void reset();

    const std::string& title() const { return title_; }
    void setTitle(std::string title) { title_ = std::move(title); }
    const std::string& message() const { return message_; }
    void setMessage(std::string message) { message_ = std::move(message); }
    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    std::shared_ptr<AlertViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<AlertViewDelegate> delegate) { delegate_ = std::move(delegate); }
    ButtonReadiness buttonReadiness() const { return buttonReadiness_; }
    void setButtonReadiness(ButtonReadiness readiness) { buttonReadiness_ = readiness; }

    // Returns the new button's index.
    int addButtonWithTitle(std::string title);
    int numberOfButtons() const { return int(buttonTitles_.size()); }
    // "" for an index out of range.
    std::string buttonTitleAtIndex(int index) const;
    // -1 when there is no cancel button.
    int cancelButtonIndex() const { return hasCancel_ ? 0 : -1; }
    int firstOtherButtonIndex() const;

    // Shows the alert, or queues it behind the one that shows (or fades
    // out); an alert that shows or waits already stays where it is.
    void show();
    bool isVisible() const { return visible_; }
    // Takes the alert off the screen (or out of the queue) as if button
    // `index` had been chosen, without calling alertViewClickedButtonAtIndex.
    void dismissWithClickedButtonIndex(int index, bool animated);

    // The window while the alert shows; the panel in it.
    std::shared_ptr<Window> window() const { return window_; }
    std::shared_ptr<View> panel() const { return panel_; }

protected:
    // Lets subclasses be made through their own create().
    struct Token {
        explicit Token() = default;
    };

public:
    AlertView(Token, std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate);

private:
    void present();
    void buildPanel();
    // Button indexes in the order they are laid out.
    std::vector<int> layoutOrder() const;
    // Holds a Deliberate alert's buttons back until it has been shown long enough.
    void holdButtonsBack();
    void buttonTapped(int index);
    void finishDismissal(int index);

    std::string title_;
    std::string message_;
    int tag_ = 0;
    std::weak_ptr<AlertViewDelegate> delegate_;
    ButtonReadiness buttonReadiness_ = ButtonReadiness::AfterFadeIn;
    std::vector<std::string> buttonTitles_;
    bool hasCancel_ = false;
    bool visible_ = false;
    unsigned presentations_ = 0;
    std::shared_ptr<Window> window_;
    std::shared_ptr<View> panel_;
    std::vector<std::shared_ptr<Button>> buttons_;
};

}
