/*
 * Builds the share sheet's views once, at creation: a full-frame backdrop button, then a bottom
 * panel holding the heading, a grid of item buttons, a separator line and the cancel button. The
 * item buttons and the cancel button are kept for the accessors. The handlers are called only from
 * button actions, and the view never removes itself.
 */
#include "Services/ShareSheetView.h"

#include "Graphics/Font.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/Screen.h"

#include <algorithm>

namespace kit {

namespace {

constexpr double kIconTopPoints = 10;
constexpr double kTitleGapPoints = 4;
constexpr double kTitleHeight = 16;
constexpr double kHeadingFontSize = 15;
constexpr double kTitleFontSize = 13;
constexpr double kCancelFontSize = 16;
constexpr double kLineHeight = 0.5;
constexpr Color kPanelColor = Color::rgb(246, 246, 246);
constexpr Color kHeadingColor = Color::rgb(102, 102, 102);
constexpr Color kTitleColor = Color::rgb(66, 68, 70);
constexpr Color kLineColor = Color::rgb(220, 220, 220);

// Labels are centred and ignore touches, so a tap on an item's title reaches the button beneath
// it.
std::shared_ptr<Label> makeLabel(const Rect& frame, const std::string& text, double fontSize, Color colour)
{
    auto label = Label::create(frame);
    label->setText(text);
    label->setFont(Font::systemFont(fontSize));
    label->setTextColor(colour);
    label->setTextAlignment(TextAlignment::Center);
    label->setUserInteractionEnabled(false);
    return label;
}

}

std::shared_ptr<ShareSheetView> ShareSheetView::create(const Rect& frame, const std::vector<Item>& items,
                                                       ChooseHandler choose, CancelHandler cancel)
{
    auto view = std::make_shared<ShareSheetView>(Token{}, frame);
    view->build(items, std::move(choose), std::move(cancel));
    return view;
}

ShareSheetView::ShareSheetView(Token token, const Rect& frame) : View(token, frame) {}

void ShareSheetView::build(const std::vector<Item>& items, ChooseHandler choose, CancelHandler cancel)
{
    const double width = frame().width();
    // Rows round up: 4 items give (4 + 2) / 3 = 2 rows and a panel of 40 + 2 × 84 + 44 = 252
    // points. No items still reserve one row, giving 168 points.
    const int rows = static_cast<int>((items.size() + kColumns - 1) / kColumns);
    const double panelHeight = kHeadingHeight + std::max(rows, 1) * kItemHeight + kCancelHeight;

    // Added first so the panel lies above it; only taps outside the panel reach the backdrop and
    // cancel.
    auto backdrop = Button::create({0, 0, width, frame().height()});
    backdrop->setBackgroundColor(Color::black().withAlpha(kBackdropAlpha));
    backdrop->addAction("cancel", ControlEvents::TouchUpInside, [cancel](Control&) { cancel(); });
    addSubview(backdrop);

    auto panel = View::create({0, frame().height() - panelHeight, width, panelHeight});
    panel->setBackgroundColor(kPanelColor);
    addSubview(panel);
    panel->addSubview(makeLabel({0, 0, width, kHeadingHeight}, kHeading, kHeadingFontSize, kHeadingColor));

    const double columnWidth = width / kColumns;
    for (std::size_t index = 0; index < items.size(); ++index) {
        // Items fill rows left to right: index 4 lands in column 1 of row 1, at x = columnWidth
        // and y = 40 + 84 = 124 within the panel.
        const double x = static_cast<double>(index % kColumns) * columnWidth;
        const double y = kHeadingHeight + static_cast<double>(index / kColumns) * kItemHeight;
        auto button = makeItemButton(items[index], {x, y, columnWidth, kItemHeight});
        // The index is captured by value, so each button reports its own position in `items`.
        button->addAction("choose", ControlEvents::TouchUpInside, [choose, index](Control&) { choose(index); });
        panel->addSubview(button);
        itemButtons_.push_back(button);
    }

    auto line = View::create({0, panelHeight - kCancelHeight, width, kLineHeight});
    line->setBackgroundColor(kLineColor);
    panel->addSubview(line);
    // The half-point line and the cancel button share the same top, the start of the panel's last
    // kCancelHeight points.
    cancelButton_ = Button::create({0, panelHeight - kCancelHeight, width, kCancelHeight});
    cancelButton_->setTitle(std::string(kCancelTitle), ControlState::Normal);
    cancelButton_->setTitleColor(kTitleColor, ControlState::Normal);
    cancelButton_->titleLabel()->setFont(Font::systemFont(kCancelFontSize));
    cancelButton_->addAction("cancel", ControlEvents::TouchUpInside, [cancel](Control&) { cancel(); });
    panel->addSubview(cancelButton_);
}

std::shared_ptr<Button> ShareSheetView::makeItemButton(const Item& item, const Rect& frame)
{
    auto button = Button::create(frame);
    auto icon = ImageView::create(Image::named(item.iconName, Screen::main().scale()));
    // Centred in its cell: in a 125-point column the icon sits at x = (125 − 50) / 2 = 37.5, 10
    // points down, and it ignores touches like the labels.
    icon->setFrame({(frame.width() - kIconPoints) / 2, kIconTopPoints, kIconPoints, kIconPoints});
    icon->setUserInteractionEnabled(false);
    button->addSubview(icon);
    // The title starts 10 + 50 + 4 = 64 points down and ends at 80, inside the 84-point cell.
    button->addSubview(makeLabel({0, kIconTopPoints + kIconPoints + kTitleGapPoints, frame.width(), kTitleHeight},
                                 item.title, kTitleFontSize, kTitleColor));
    return button;
}

}
