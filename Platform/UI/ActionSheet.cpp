/*
 * Builds, shows and dismisses action sheets. create fixes the button order (destructive, others,
 * cancel). showInView records the sheet in a process-wide list that keeps it alive, builds an
 * alert-level backdrop window with the panel, fades the window in and slides the panel up from
 * below. A button tap reaches the delegate through buttonTapped, then
 * dismissWithClickedButtonIndex slides the panel down and fades the window out. The fade's
 * completion drops the window, the panel and the list entry before calling the delegate's
 * did-dismiss.
 */
#include "UI/ActionSheet.h"

#include "UI/AlertChrome.h"
#include "UI/Animation.h"
#include "UI/Label.h"

#include <algorithm>

namespace kit {

namespace {

constexpr double kCornerRadius = 7;
constexpr double kCancelGapPoints = 8;

// Entries stay until the fade-out completion or reset removes them, which is what keeps a shown
// sheet alive when its creator does not hold it.
std::vector<std::shared_ptr<ActionSheet>>& shownSheets()
{
    static std::vector<std::shared_ptr<ActionSheet>> sheets;
    return sheets;
}

// The size is kept; with dy equal to the height, a panel at y 400 of height 150 moves to y 550, so
// its top lands where its bottom was.
Rect movedDown(const Rect& frame, double dy)
{
    return {frame.origin.x, frame.origin.y + dy, frame.width(), frame.height()};
}

}

std::shared_ptr<ActionSheet> ActionSheet::create(std::string title, std::weak_ptr<ActionSheetDelegate> delegate,
                                                 std::optional<std::string> cancelButtonTitle,
                                                 std::optional<std::string> destructiveButtonTitle,
                                                 std::vector<std::string> otherButtonTitles)
{
    auto sheet = std::make_shared<ActionSheet>(Token{}, std::move(title), std::move(delegate));
    if (destructiveButtonTitle) {
        // The destructive title is pushed first, so its index is always 0.
        sheet->destructiveIndex_ = 0;
        sheet->buttonTitles_.push_back(std::move(*destructiveButtonTitle));
    }
    for (auto& other : otherButtonTitles) {
        sheet->buttonTitles_.push_back(std::move(other));
    }
    if (cancelButtonTitle) {
        // Read before the push, so it is the index the cancel title is about to get: with a
        // destructive and two other titles, cancelIndex_ becomes 3.
        sheet->cancelIndex_ = sheet->numberOfButtons();
        sheet->buttonTitles_.push_back(std::move(*cancelButtonTitle));
    }
    return sheet;
}

ActionSheet::ActionSheet(Token, std::string title, std::weak_ptr<ActionSheetDelegate> delegate)
    : title_(std::move(title)), delegate_(std::move(delegate))
{
}

std::vector<std::shared_ptr<ActionSheet>> ActionSheet::visibleSheets()
{
    return shownSheets();
}

void ActionSheet::reset()
{
    for (const auto& sheet : shownSheets()) {
        if (sheet->window_) {
            sheet->window_->setHidden(true);
        }
    }
    shownSheets().clear();
}

std::string ActionSheet::buttonTitleAtIndex(int index) const
{
    return index >= 0 && index < numberOfButtons() ? buttonTitles_[std::size_t(index)] : std::string();
}

void ActionSheet::showInView(const std::shared_ptr<View>& view)
{
    // A second show while visible, or a null view, does nothing.
    if (visible_ || !view) {
        return;
    }
    visible_ = true;
    shownSheets().push_back(shared_from_this());
    window_ = AlertChrome::makeBackdropWindow();
    buildPanel();
    AlertChrome::fadeIn(window_);
    // buildPanel has already placed the panel at rest; it is moved down by its own height without
    // animation and animated back, so it slides up over kSlideSeconds with touches allowed.
    const Rect resting = panel_->frame();
    Animation::performWithoutAnimation([&] { panel_->setFrame(movedDown(resting, resting.height())); });
    Animation::animate(kSlideSeconds, 0, AnimationOptions::AllowUserInteraction, [&] { panel_->setFrame(resting); },
                       {});
}

void ActionSheet::buildPanel()
{
    const Rect screen = window_->bounds();
    // A margin on each side: a screen 320 wide gives a panel 304 wide.
    const double width = screen.width() - 2 * kMarginPoints;
    const double rowHeight = AlertChrome::kButtonHeightPoints;
    panel_ = View::create({kMarginPoints, 0, width, 0});
    auto group = View::create({0, 0, width, 0});
    group->setBackgroundColor(Color::withWhite(0.97));
    group->setCornerRadius(kCornerRadius);
    group->setClipsToBounds(true);
    panel_->addSubview(group);

    double y = 0;
    if (!title_.empty()) {
        auto titleLabel = Label::create({kMarginPoints, 0, width - 2 * kMarginPoints, kTitleHeightPoints});
        titleLabel->setText(title_);
        titleLabel->setFont(Font::systemFont(kTitleFontSize));
        titleLabel->setTextColor(Color::gray());
        titleLabel->setTextAlignment(TextAlignment::Center);
        group->addSubview(titleLabel);
        y = kTitleHeightPoints;
    }
    // Buttons hold the sheet weakly, so its own window does not keep it alive.
    const std::weak_ptr<ActionSheet> weak = weak_from_this();
    auto makeButton = [&](int index, const Rect& frame) {
        const auto style = index == cancelIndex_        ? AlertChrome::ButtonStyle::Cancel
                           : index == destructiveIndex_ ? AlertChrome::ButtonStyle::Destructive
                                                        : AlertChrome::ButtonStyle::Default;
        auto button = AlertChrome::makeButton(buttonTitles_[std::size_t(index)], style, frame, [weak, index] {
            if (const auto sheet = weak.lock()) {
                sheet->buttonTapped(index);
            }
        });
        button->setTag(index);
        return button;
    };
    // Non-cancel buttons stack in index order inside the rounded group; the cancel button is
    // placed below the group instead.
    for (int index = 0; index < numberOfButtons(); ++index) {
        if (index != cancelIndex_) {
            group->addSubview(makeButton(index, {0, y, width, rowHeight}));
            y += rowHeight;
        }
    }
    // The group's height is the title height, if any, plus its rows: a title and three rows give
    // 44 + 3 × 44 = 176.
    group->setFrame({0, 0, width, y});
    if (cancelIndex_ >= 0) {
        // The cancel button sits 8 points below the group with its own rounded white background.
        y += kCancelGapPoints;
        auto cancel = makeButton(cancelIndex_, {0, y, width, rowHeight});
        cancel->setBackgroundColor(Color::white());
        cancel->setCornerRadius(kCornerRadius);
        cancel->setClipsToBounds(true);
        panel_->addSubview(cancel);
        y += rowHeight;
    }
    // The panel's bottom sits kMarginPoints above the screen's bottom: with maxY 480 and y 236,
    // its origin y is 480 − 8 − 236 = 236.
    panel_->setFrame({kMarginPoints, screen.maxY() - kMarginPoints - y, width, y});
    window_->addSubview(panel_);
}

void ActionSheet::buttonTapped(int index)
{
    if (!visible_) {
        return;
    }
    // Keeps the sheet alive through the delegate call and the dismissal, even if reset empties the
    // list meanwhile.
    const auto self = shared_from_this();
    if (const auto watcher = delegate()) {
        watcher->actionSheetClickedButtonAtIndex(*this, index);
    }
    // When the delegate has already dismissed the sheet, visible_ is false and this returns at
    // once.
    dismissWithClickedButtonIndex(index, true);
}

void ActionSheet::dismissWithClickedButtonIndex(int index, bool animated)
{
    if (!visible_) {
        return;
    }
    const auto self = shared_from_this();
    // Cleared before the delegate hears of it, so a tap or dismiss arriving during will-dismiss
    // returns early.
    visible_ = false;
    if (const auto watcher = delegate()) {
        watcher->actionSheetWillDismissWithButtonIndex(*this, index);
    }
    if (animated) {
        const Rect resting = panel_->frame();
        // Without animation there is no slide, since fadeOut then hides the window at once.
        View::animate(kSlideSeconds, [&] { panel_->setFrame(movedDown(resting, resting.height())); });
    }
    const std::weak_ptr<ActionSheet> weak = self;
    // If reset has emptied the list and nothing else holds the sheet, the lock fails and no
    // delegate is called.
    AlertChrome::fadeOut(window_, animated, [weak, index] {
        const auto sheet = weak.lock();
        if (!sheet) {
            return;
        }
        sheet->window_.reset();
        sheet->panel_.reset();
        std::erase(shownSheets(), sheet);
        if (const auto watcher = sheet->delegate()) {
            watcher->actionSheetDidDismissWithButtonIndex(*sheet, index);
        }
    });
}

}
