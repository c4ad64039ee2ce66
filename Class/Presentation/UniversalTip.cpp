/*
 * Builds the panel top-down by stacking labels. The title goes into heightArray_ first, each tip
 * line starts at the bottom of the previous entry, and fitHeightToLastLabel() then sets the frame
 * height from the last entry. uploadTipContent() reuses the same stacking after dropping every
 * entry after the first.
 */
#include "Presentation/UniversalTip.h"

std::shared_ptr<UniversalTip> UniversalTip::create(const kit::Rect& frame)
{
    return std::make_shared<UniversalTip>(Token{}, frame);
}

std::shared_ptr<UniversalTip> UniversalTip::create(const kit::Rect& frame, const std::vector<std::string>& tips,
                                                   const kit::Color& backgroundColor, const kit::Font& font,
                                                   std::shared_ptr<const kit::Image> tipImage,
                                                   const std::string& title, const kit::Color& textColor)
{
    auto panel = create(frame);
    panel->setBackgroundColor(backgroundColor);
    if (tipImage) {
        // tipImage_ must be set before loadTipTitleWith(), which reads its frame to place the
        // title.
        panel->tipImage_ = panel->loadTipImageWithImage(std::move(tipImage));
        panel->addSubview(panel->tipImage_);
    }
    panel->tipTitle_ = panel->loadTipTitleWith(title, font, textColor);
    panel->addSubview(panel->tipTitle_);
    if (!tips.empty()) {
        panel->loadTipsWith(tips, font, textColor);
    }
    // Runs even with no tips, so the height then follows the title alone.
    panel->fitHeightToLastLabel();
    return panel;
}

UniversalTip::UniversalTip(Token token, const kit::Rect& frame) : kit::View(token, frame) {}

std::shared_ptr<kit::ImageView> UniversalTip::loadTipImageWithImage(std::shared_ptr<const kit::Image> image) const
{
    // A null picture gives a zero-size view at kIconOrigin.
    const kit::Size size = image ? image->size() : kit::Size{};
    auto icon = kit::ImageView::create(kit::Rect{kIconOrigin, size});
    icon->setImage(std::move(image));
    return icon;
}

std::shared_ptr<kit::Label> UniversalTip::loadTipTitleWith(const std::string& title, const kit::Font& font,
                                                           const kit::Color& textColor)
{
    const kit::Rect icon = tipImage_ ? tipImage_->frame() : kit::Rect{};
    // Example: a 20 by 20 icon at 6, 7 puts the title at x 32, y 9, 20 high.
    const double x = icon.origin.x + icon.size.width + kIconTitleGapPoints;
    const double y = icon.origin.y + kTitleDropPoints;
    auto label = kit::Label::create({x, y, bounds().size.width - x, icon.size.height});
    label->setFont(font);
    label->setBackgroundColor(kit::Color::clear());
    label->setText(title);
    label->setTextColor(textColor);
    label->sizeToFit();
    // sizeToFit supplies only the text width; the height is set back to the icon's, which is 0
    // with no icon.
    label->setFrame({x, y, label->frame().size.width, icon.size.height});
    // As the first entry the title survives uploadTipContent(), and the first tip starts at its
    // bottom.
    heightArray_.push_back(label);
    return label;
}

void UniversalTip::loadTipsWith(const std::vector<std::string>& tips, const kit::Font& font,
                                const kit::Color& textColor)
{
    const double width = getLabelWidth();
    for (const auto& tip : tips) {
        // Read for each tip, so each label starts where the one appended before it ends.
        const double y = bottomOfLastLabel();
        auto label = kit::Label::create({kLineInsetPoints, y, width, 0});
        label->setBackgroundColor(kit::Color::clear());
        label->setFont(font);
        label->setText(tip);
        label->setTextColor(textColor);
        label->setNumberOfLines(0);
        label->setLineBreakMode(kit::LineBreakMode::WordWrap);
        label->setTextAlignment(kit::TextAlignment::Left);
        label->sizeToFit();
        // Only the fitted height is kept; every line spans the full line width.
        label->setFrame({kLineInsetPoints, y, width, label->frame().size.height});
        addSubview(label);
        heightArray_.push_back(label);
    }
}

void UniversalTip::uploadTipContent(const std::vector<std::string>& tips, const kit::Font& font,
                                    const kit::Color& textColor)
{
    // Keeps just the first entry, and the removed labels also leave the view.
    while (heightArray_.size() > 1) {
        heightArray_.back()->removeFromSuperview();
        heightArray_.pop_back();
    }
    loadTipsWith(tips, font, textColor);
    fitHeightToLastLabel();
}

double UniversalTip::getLabelWidth() const
{
    return bounds().size.width - 2 * kLineInsetPoints;
}

double UniversalTip::bottomOfLastLabel() const
{
    // With no labels the panel fits to kBottomMarginPoints high.
    if (heightArray_.empty()) {
        return 0;
    }
    const kit::Rect last = heightArray_.back()->frame();
    return last.origin.y + last.size.height;
}

void UniversalTip::fitHeightToLastLabel()
{
    const kit::Rect current = frame();
    setFrame({current.origin, kit::Size{current.size.width, bottomOfLastLabel() + kBottomMarginPoints}});
}
