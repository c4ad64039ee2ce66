/*
 * Builds a tappable row of picture-and-title buttons and sends each tap to one stored block. The
 * titled create sizes the row and makes one holder per title through loadButtonViewWithFrame. That
 * method puts together the picture, the label from loadLabelWithFrame, the separators from
 * loadLayerWithFrame and the button itself. Each button targets the row, and buttonAction hands
 * the tapped button to the block.
 */
#include "Presentation/ButtonRowView.h"

#include "Graphics/Image.h"
#include "Presentation/ScreenMetrics.h"
#include "UI/ImageView.h"
#include "UI/Screen.h"

std::shared_ptr<ButtonRowView> ButtonRowView::create(const kit::Rect& frame)
{
    return std::make_shared<ButtonRowView>(Token{}, frame);
}

std::shared_ptr<ButtonRowView> ButtonRowView::create(const kit::Rect& frame, const std::vector<std::string>& imgAry,
                                                     const std::vector<std::string>& titleAry,
                                                     const std::vector<kit::Color>& colorAry, BtnAction btnAction)
{
    // The height is forced to kRowHeight whatever the frame says. The row is created before its
    // buttons because loadButtonViewWithFrame needs it already shared so it can make it their
    // target.
    auto row = create({frame.origin.x, frame.origin.y, frame.size.width, kRowHeight});
    const int count = static_cast<int>(titleAry.size());
    // With no titles the row stays empty and the width is never divided by zero; the block is
    // still stored.
    if (count > 0) {
        // Widths come from the screen, not from the frame. On a 320-point screen, three titles
        // make buttons 106.67 points wide at x 0, 106.67 and 213.33.
        const double width = ScreenMetrics::screenWidth() / count;
        for (int i = 0; i < count; ++i) {
            const auto index = static_cast<std::size_t>(i);
            // A picture or colour list shorter than the titles falls back at each missing index
            // instead of failing.
            const std::string picture = index < imgAry.size() ? imgAry[index] : std::string();
            const kit::Color colour = index < colorAry.size() ? colorAry[index] : kit::Color::black();
            auto buttonView =
                row->loadButtonViewWithFrame({width * i, 0, width, kRowHeight}, picture, titleAry[index], colour, count,
                                             i + 1);
            buttonView->setBackgroundColor(kit::Color::white());
            row->addSubview(buttonView);
        }
    }
    // The block is set after the loop. buttonAction reads it only when a tap comes, so buttons
    // built before it still reach it.
    row->btnAction_ = std::move(btnAction);
    return row;
}

ButtonRowView::ButtonRowView(Token token, const kit::Rect& frame) : kit::View(token, frame) {}

std::shared_ptr<kit::View> ButtonRowView::loadButtonViewWithFrame(const kit::Rect& frame, const std::string& imageStr,
                                                                  const std::string& titleStr,
                                                                  const kit::Color& textColor, int count, int tag)
{
    const double width = frame.size.width;
    const double height = frame.size.height;
    auto holder = kit::View::create(frame);

    auto picture = kit::ImageView::create(kit::Rect{0, 0, width, kPictureHeight});
    // An empty name sets no image rather than looking one up; named images load at the main
    // screen's scale.
    picture->setImage(imageStr.empty() ? nullptr : kit::Image::named(imageStr, kit::Screen::main().scale()));
    auto title = loadLabelWithFrame({0, kPictureHeight, width, height - kPictureHeight}, titleStr, textColor,
                                    kit::Font::systemFont(kTitleFontSize), kit::TextAlignment::Center);

    // The button spans the whole holder and carries the picture and title, so the touched colour
    // covers all of it.
    auto button = kit::Button::create({0, 0, width, height});
    button->setBackgroundColor(kit::Color::clear());
    button->setBackgroundImage(kit::Image::withColor(kTouchedColor), kit::ControlState::Highlighted);
    button->addSubview(picture);
    button->addSubview(title);

    // Separators are siblings of the button inside the holder and are added before it.
    if (tag != count) {
        holder->addSubview(loadLayerWithFrame({width - kLineWidth, 0, kLineWidth, height}));
    }
    holder->addSubview(loadLayerWithFrame({0, height - kLineWidth, width, kLineWidth}));

    button->setTag(tag);
    // The target is the row, not the holder. This needs the row to be owned by a shared_ptr
    // already, which create ensures.
    button->addTarget(std::static_pointer_cast<ButtonRowView>(shared_from_this()), "buttonAction:",
                      &ButtonRowView::buttonAction, kit::ControlEvents::TouchUpInside);
    holder->addSubview(button);
    return holder;
}

std::shared_ptr<kit::View> ButtonRowView::loadLayerWithFrame(const kit::Rect& frame)
{
    auto line = kit::View::create(frame);
    line->setBackgroundColor(kLineColor);
    // Separator lines take no touches.
    line->setUserInteractionEnabled(false);
    return line;
}

std::shared_ptr<kit::Label> ButtonRowView::loadLabelWithFrame(const kit::Rect& frame, const std::string& titleStr,
                                                              const kit::Color& textColor, const kit::Font& font,
                                                              kit::TextAlignment textAlignment)
{
    auto label = kit::Label::create(frame);
    label->setBackgroundColor(kit::Color::clear());
    label->setText(titleStr);
    label->setTextColor(textColor);
    label->setFont(font);
    label->setTextAlignment(textAlignment);
    return label;
}

void ButtonRowView::buttonAction(kit::Control& sender)
{
    // Taps on a row made by the plain create, which has no block, do nothing.
    if (btnAction_) {
        // The sender is the button this target was registered on, so the cast to Button holds.
        btnAction_(std::static_pointer_cast<kit::Button>(sender.shared_from_this()));
    }
}
