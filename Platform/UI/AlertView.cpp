/*
 * Alerts share one screen slot: one is current, the rest wait in first-in, first-out order. show
 * presents at once or queues; present builds a centred panel in a fresh backdrop window and fades
 * it in, holding buttons disabled first for Deliberate readiness. A tap goes to the delegate and
 * then to dismissal, whose fade-out ends in finishDismissal: it clears the panel state, calls
 * did-dismiss and presents the next waiting alert. presentations_ counts presentations, so
 * callbacks from an earlier showing of the same alert can tell they are stale.
 */
#include "UI/AlertView.h"

#include "Foundation/RunLoop.h"
#include "UI/AlertChrome.h"
#include "UI/Button.h"
#include "UI/Label.h"
#include "UI/Screen.h"

#include <algorithm>
#include <deque>

namespace kit {

namespace {

constexpr double kTopMarginPoints = 20;
constexpr double kTitleGapPoints = 4;
constexpr double kBottomMarginPoints = 20;

// The alert on screen (kept until it has faded out) and those waiting.
struct AlertQueue {
    // Stays set while the alert fades out, until finishDismissal, so a show during the fade waits.
    std::shared_ptr<AlertView> current;
    std::deque<std::shared_ptr<AlertView>> waiting;
};

AlertQueue& queue()
{
    static AlertQueue alerts;
    return alerts;
}

std::shared_ptr<Label> makeTextLabel(const std::string& text, const Font& font, double top)
{
    const double width = AlertView::kPanelWidthPoints - 2 * AlertView::kPanelMarginPoints;
    auto label = Label::create({AlertView::kPanelMarginPoints, top, width, 0});
    label->setText(text);
    label->setFont(font);
    label->setNumberOfLines(0);
    label->setTextAlignment(TextAlignment::Center);
    // A tall bound, so the measured height is limited only by how the text wraps.
    const Size fitting = label->sizeThatFits({width, 10000});
    // Empty text gets no height, so a missing title or message takes no space.
    label->setFrame({AlertView::kPanelMarginPoints, top, width, text.empty() ? 0 : fitting.height});
    return label;
}

}

std::shared_ptr<AlertView> AlertView::create(std::string title, std::string message,
                                             std::weak_ptr<AlertViewDelegate> delegate,
                                             std::optional<std::string> cancelButtonTitle,
                                             std::vector<std::string> otherButtonTitles)
{
    auto alert = std::make_shared<AlertView>(Token{}, std::move(title), std::move(message), std::move(delegate));
    if (cancelButtonTitle) {
        alert->buttonTitles_.push_back(std::move(*cancelButtonTitle));
        alert->hasCancel_ = true;
    }
    for (auto& other : otherButtonTitles) {
        alert->buttonTitles_.push_back(std::move(other));
    }
    return alert;
}

AlertView::AlertView(Token, std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate)
    : title_(std::move(title)), message_(std::move(message)), delegate_(std::move(delegate))
{
}

std::shared_ptr<AlertView> AlertView::visibleAlert()
{
    const auto& current = queue().current;
    // Null during a fade-out, when current is set but no longer visible.
    return current && current->visible_ ? current : nullptr;
}

std::vector<std::shared_ptr<AlertView>> AlertView::waitingAlerts()
{
    return {queue().waiting.begin(), queue().waiting.end()};
}

void AlertView::reset()
{
    auto& alerts = queue();
    if (alerts.current && alerts.current->window_) {
        alerts.current->window_->setHidden(true);
    }
    alerts.current.reset();
    alerts.waiting.clear();
}

int AlertView::addButtonWithTitle(std::string title)
{
    buttonTitles_.push_back(std::move(title));
    return numberOfButtons() - 1;
}

std::string AlertView::buttonTitleAtIndex(int index) const
{
    return index >= 0 && index < numberOfButtons() ? buttonTitles_[std::size_t(index)] : std::string();
}

int AlertView::firstOtherButtonIndex() const
{
    // The cancel button, when there is one, is index 0, so other buttons start at 1; -1 when there
    // are none.
    const int first = hasCancel_ ? 1 : 0;
    return first < numberOfButtons() ? first : -1;
}

void AlertView::show()
{
    auto& alerts = queue();
    const auto self = shared_from_this();
    // Showing an alert that is already on screen or already waiting does nothing, so it is never
    // queued twice.
    const bool waiting = std::find(alerts.waiting.begin(), alerts.waiting.end(), self) != alerts.waiting.end();
    if (visible_ || waiting) {
        return;
    }
    // Any current alert, even one fading out, makes this one wait.
    if (alerts.current) {
        alerts.waiting.push_back(self);
        return;
    }
    alerts.current = self;
    present();
}

void AlertView::present()
{
    // Bumped first, so callbacks captured during this presentation can compare against it.
    ++presentations_;
    visible_ = true;
    window_ = AlertChrome::makeBackdropWindow();
    buildPanel();
    if (buttonReadiness_ == ButtonReadiness::Deliberate) {
        holdButtonsBack();
        return;
    }
    AlertChrome::fadeIn(window_);
}

void AlertView::holdButtonsBack()
{
    for (const auto& button : buttons_) {
        button->setEnabled(false);
    }
    const std::weak_ptr<AlertView> weak = weak_from_this();
    const unsigned presentation = presentations_;
    const auto releaseButtons = [weak, presentation] {
        const auto alert = weak.lock();
        // Stale if the alert was dismissed or presented again meanwhile: shown, dismissed and
        // shown again within kDeliberateSeconds, the first timer sees presentations_ 2, not 1, and
        // leaves the new buttons alone.
        if (!alert || !alert->visible_ || alert->presentations_ != presentation) {
            return;
        }
        for (const auto& button : alert->buttons_) {
            button->setEnabled(true);
        }
    };
    AlertChrome::fadeIn(window_, AlertChrome::TouchesWhileFading::Absorbed, [releaseButtons] {
        // The delay starts only after a complete fade, so buttons enable kFadeSeconds +
        // kDeliberateSeconds after present; a cut-short fade never enables them.
        RunLoop::main().perform(releaseButtons, kDeliberateSeconds, Mode::Common);
    });
}

void AlertView::buildPanel()
{
    panel_ = View::create({0, 0, kPanelWidthPoints, 0});
    panel_->setBackgroundColor(Color::withWhite(0.97));
    panel_->setCornerRadius(kPanelCornerRadius);
    panel_->setClipsToBounds(true);
    // The panel is rebuilt on each presentation; the old buttons belong to the discarded panel.
    buttons_.clear();

    double y = kTopMarginPoints;
    const auto titleLabel = makeTextLabel(title_, Font::boldSystemFont(kTitleFontSize), y);
    panel_->addSubview(titleLabel);
    // The gap is added only after a non-empty title.
    y = titleLabel->frame().maxY() + (title_.empty() ? 0 : kTitleGapPoints);
    const auto messageLabel = makeTextLabel(message_, Font::systemFont(kMessageFontSize), y);
    panel_->addSubview(messageLabel);
    y = messageLabel->frame().maxY() + kBottomMarginPoints;

    const std::weak_ptr<AlertView> weak = weak_from_this();
    const auto order = layoutOrder();
    // Exactly two buttons sit side by side at half width; any other count stacks full-width rows.
    const bool sideBySide = order.size() == 2;
    const double buttonHeight = AlertChrome::kButtonHeightPoints;
    for (std::size_t slot = 0; slot < order.size(); ++slot) {
        const int index = order[slot];
        const double halfWidth = kPanelWidthPoints / 2;
        const Rect frame = sideBySide ? Rect{halfWidth * double(slot), y, halfWidth, buttonHeight}
                                      : Rect{0, y + buttonHeight * double(slot), kPanelWidthPoints, buttonHeight};
        const auto style = index == cancelButtonIndex() ? AlertChrome::ButtonStyle::Cancel
                                                         : AlertChrome::ButtonStyle::Default;
        auto button = AlertChrome::makeButton(buttonTitles_[std::size_t(index)], style, frame, [weak, index] {
            if (const auto alert = weak.lock()) {
                alert->buttonTapped(index);
            }
        });
        button->setTag(index);
        panel_->addSubview(button);
        buttons_.push_back(button);
    }
    const double rows = sideBySide ? 1 : double(order.size());
    // With a title 20 high and a message 40 high, y = 20 + 20 + 4 + 40 + 20 = 104; two buttons
    // give 148, three stacked give 104 + 132 = 236.
    const double height = y + buttonHeight * rows;
    const Rect screen = window_->bounds();
    panel_->setFrame({screen.midX() - kPanelWidthPoints / 2, screen.midY() - height / 2, kPanelWidthPoints, height});
    window_->addSubview(panel_);
}

std::vector<int> AlertView::layoutOrder() const
{
    std::vector<int> order;
    // With a cancel and one other button, cancel takes the left slot; with more, it goes to the
    // bottom row: cancel plus three others gives order [1, 2, 3, 0].
    const bool cancelFirst = hasCancel_ && numberOfButtons() == 2;
    if (cancelFirst) {
        order.push_back(0);
    }
    for (int index = hasCancel_ ? 1 : 0; index < numberOfButtons(); ++index) {
        order.push_back(index);
    }
    if (hasCancel_ && !cancelFirst) {
        order.push_back(0);
    }
    return order;
}

void AlertView::buttonTapped(int index)
{
    if (!visible_) {
        return;
    }
    const auto self = shared_from_this();
    // Snapshot used to detect that the delegate dismissed and re-showed the alert during its call.
    const unsigned presentation = presentations_;
    if (const auto watcher = delegate()) {
        watcher->alertViewClickedButtonAtIndex(*this, index);
    }
    // The delegate may have dismissed the alert, and even shown it again.
    if (visible_ && presentation == presentations_) {
        dismissWithClickedButtonIndex(index, true);
    }
}

void AlertView::dismissWithClickedButtonIndex(int index, bool animated)
{
    const auto self = shared_from_this();
    auto& alerts = queue();
    if (!visible_) {
        // A waiting alert is simply removed from the queue, and both will- and did-dismiss fire at
        // once since nothing was shown.
        const auto waiting = std::find(alerts.waiting.begin(), alerts.waiting.end(), self);
        if (waiting == alerts.waiting.end()) {
            return;
        }
        alerts.waiting.erase(waiting);
        if (const auto watcher = delegate()) {
            watcher->alertViewWillDismissWithButtonIndex(*this, index);
            watcher->alertViewDidDismissWithButtonIndex(*this, index);
        }
        return;
    }
    // Cleared first so a second tap or dismiss returns early; the queue slot stays taken until the
    // fade ends.
    visible_ = false;
    if (const auto watcher = delegate()) {
        watcher->alertViewWillDismissWithButtonIndex(*this, index);
    }
    const std::weak_ptr<AlertView> weak = self;
    AlertChrome::fadeOut(window_, animated, [weak, index] {
        if (const auto alert = weak.lock()) {
            alert->finishDismissal(index);
        }
    });
}

void AlertView::finishDismissal(int index)
{
    // Clearing alerts.current may drop the last other owner, so this keeps the alert alive to the
    // end.
    const auto self = shared_from_this();
    window_.reset();
    panel_.reset();
    buttons_.clear();
    auto& alerts = queue();
    // Checked because reset may have cleared the slot during the fade.
    if (alerts.current == self) {
        alerts.current.reset();
    }
    // Called while the slot is free: an alert shown from inside did-dismiss is presented at once,
    // ahead of those waiting.
    if (const auto watcher = delegate()) {
        watcher->alertViewDidDismissWithButtonIndex(*this, index);
    }
    // The next waiting alert is presented only if the delegate did not take the slot.
    if (!alerts.current && !alerts.waiting.empty()) {
        alerts.current = alerts.waiting.front();
        alerts.waiting.pop_front();
        alerts.current->present();
    }
}

}
