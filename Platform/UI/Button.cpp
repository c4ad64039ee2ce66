/*
 * Keeps a button's title, title colour, image and background image per control state in a map
 * keyed by the state's bits, and resolves each for the current state with a fallback to Normal.
 * Every setter and each state change go through updateContent, which makes the subviews it needs,
 * gives them the resolved values and asks for layout. placeContent computes the image and title
 * frames from the bounds, the three sets of insets and the alignments; layoutSubviews, titleRect
 * and imageRect all call it, so the rects reported match those laid out.
 */
#include "UI/Button.h"

#include <algorithm>

namespace kit {

std::shared_ptr<Button> Button::create(const Rect& frame)
{
    return std::make_shared<Button>(Token{}, frame);
}

Button::Button(Token token, const Rect& frame) : Control(token, frame) {}

template <class T>
T Button::lookUp(ControlState state, T StateContent::*field) const
{
    // The state's own entry wins only when this field is set; an entry made for another field does
    // not hide Normal's, so a Highlighted state with only a colour still shows Normal's title.
    if (const auto it = content_.find(static_cast<unsigned>(state)); it != content_.end() && it->second.*field) {
        return it->second.*field;
    }
    // Normal's field is returned even when unset; without any Normal entry the result is an empty
    // optional or null, which title() and titleColor() turn into empty text and white.
    if (const auto it = content_.find(static_cast<unsigned>(ControlState::Normal)); it != content_.end()) {
        return it->second.*field;
    }
    return T{};
}

void Button::setTitle(std::optional<std::string> title, ControlState state)
{
    contentFor(state).title = std::move(title);
    updateContent();
}

void Button::setTitleColor(std::optional<Color> color, ControlState state)
{
    contentFor(state).titleColor = color;
    updateContent();
}

void Button::setImage(std::shared_ptr<const Image> image, ControlState state)
{
    contentFor(state).image = std::move(image);
    updateContent();
}

void Button::setBackgroundImage(std::shared_ptr<const Image> image, ControlState state)
{
    contentFor(state).backgroundImage = std::move(image);
    updateContent();
}

std::string Button::title(ControlState state) const
{
    return lookUp(state, &StateContent::title).value_or(std::string{});
}

Color Button::titleColor(ControlState state) const
{
    return lookUp(state, &StateContent::titleColor).value_or(Color::white());
}

std::shared_ptr<const Image> Button::image(ControlState state) const
{
    return lookUp(state, &StateContent::image);
}

std::shared_ptr<const Image> Button::backgroundImage(ControlState state) const
{
    return lookUp(state, &StateContent::backgroundImage);
}

std::shared_ptr<Label> Button::titleLabel()
{
    // Made on demand even with no title, so a caller can set its font first; updateContent fills
    // it at once and hides it while the title is empty.
    if (!titleLabel_) {
        makeTitleLabel();
        updateContent();
    }
    return titleLabel_;
}

std::shared_ptr<ImageView> Button::imageView()
{
    if (!imageView_) {
        makeImageView();
        updateContent();
    }
    return imageView_;
}

void Button::makeTitleLabel()
{
    titleLabel_ = Label::create();
    titleLabel_->setFont(Font::systemFont(kDefaultTitleFontSize));
    titleLabel_->setLineBreakMode(LineBreakMode::TruncateMiddle);
    addSubview(titleLabel_);
}

void Button::makeImageView()
{
    imageView_ = ImageView::create();
    if (titleLabel_) {
        // The image view goes below the label so the title draws over it.
        insertSubviewBelow(imageView_, titleLabel_);
    } else {
        addSubview(imageView_);
    }
}

void Button::setContentEdgeInsets(const EdgeInsets& insets)
{
    contentInsets_ = insets;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets)
{
    titleInsets_ = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets)
{
    imageInsets_ = insets;
    setNeedsLayout();
}

void Button::stateDidChange()
{
    updateContent();
}

void Button::updateContent()
{
    const std::string title = currentTitle();
    // Subviews are made only when a value first needs them; once made they stay, hidden whenever
    // the current state has no value.
    if (!title.empty() && !titleLabel_) {
        makeTitleLabel();
    }
    const auto image = currentImage();
    if (image && !imageView_) {
        makeImageView();
    }
    const auto background = currentBackgroundImage();
    if (background && !backgroundView_) {
        backgroundView_ = ImageView::create();
        // Index 0 keeps the background behind the image and the title.
        insertSubviewAt(backgroundView_, 0);
    }
    if (titleLabel_) {
        titleLabel_->setText(title);
        titleLabel_->setTextColor(currentTitleColor());
        titleLabel_->setHidden(title.empty());
    }
    if (imageView_) {
        imageView_->setImage(image);
        imageView_->setHidden(!image);
    }
    if (backgroundView_) {
        backgroundView_->setImage(background);
        backgroundView_->setHidden(!background);
    }
    setNeedsLayout();
}

Size Button::imageSize() const
{
    const auto image = currentImage();
    return image ? image->size() : Size{};
}

Size Button::titleSize(double maxWidth) const
{
    // No label or no text gives zero size, leaving the whole group to the image.
    if (!titleLabel_ || titleLabel_->text().empty()) {
        return {};
    }
    const Size fitting = titleLabel_->sizeThatFits({maxWidth, 0});
    // The width never exceeds maxWidth and never goes below zero, even when the image fills the
    // content.
    return {std::min(fitting.width, std::max(0.0, maxWidth)), fitting.height};
}

void Button::placeContent(Rect& imageRect, Rect& titleRect) const
{
    // The image is clipped to the content and the title gets what width is left: bounds 100 wide
    // with insets of 4 on each side give content 92, so a 30-wide image leaves the title at most
    // 62.
    const Rect content = bounds().insetBy(contentInsets_);
    Size image = imageSize();
    image.width = std::min(image.width, content.width());
    image.height = std::min(image.height, content.height());
    Size title = titleSize(content.width() - image.width);
    title.height = std::min(title.height, content.height());
    const double groupWidth = image.width + title.width;

    auto groupLeft = [&](const Rect& area) {
        switch (contentHorizontalAlignment()) {
        case ContentHorizontalAlignment::Left:
        case ContentHorizontalAlignment::Fill:
            return area.minX();
        case ContentHorizontalAlignment::Right:
            return area.maxX() - groupWidth;
        case ContentHorizontalAlignment::Center:
            break;
        }
        return area.midX() - groupWidth / 2;
    };
    auto place = [&](const Rect& area, double x, Size size) {
        switch (contentVerticalAlignment()) {
        case ContentVerticalAlignment::Top:
            return Rect{x, area.minY(), size.width, size.height};
        case ContentVerticalAlignment::Bottom:
            return Rect{x, area.maxY() - size.height, size.width, size.height};
        case ContentVerticalAlignment::Fill:
            return Rect{x, area.minY(), size.width, area.height()};
        case ContentVerticalAlignment::Center:
            break;
        }
        return Rect{x, area.midY() - size.height / 2, size.width, size.height};
    };

    // Each is placed in its own inset area but aligned as one group, with the title shifted by the
    // image's width. Centred in an area from 0 and 92 wide, a 30-wide image and a 40-wide title
    // give a group left of 11: image at 11, title at 41.
    const Rect imageArea = content.insetBy(imageInsets_);
    imageRect = place(imageArea, groupLeft(imageArea), image);
    const Rect titleArea = content.insetBy(titleInsets_);
    if (contentHorizontalAlignment() == ContentHorizontalAlignment::Fill) {
        // With Fill, the title stretches over the rest of its area after the image.
        title.width = std::max(0.0, titleArea.width() - image.width);
    }
    titleRect = place(titleArea, groupLeft(titleArea) + image.width, title);
}

Rect Button::titleRect()
{
    Rect image;
    Rect title;
    placeContent(image, title);
    return title;
}

Rect Button::imageRect()
{
    Rect image;
    Rect title;
    placeContent(image, title);
    return image;
}

// The given size is ignored: widths add, the taller of image and title sets the height, and the
// content insets are added to both.
Size Button::sizeThatFits(Size) const
{
    const Size image = imageSize();
    const Size title = titleLabel_ && !titleLabel_->text().empty() ? titleLabel_->sizeThatFits({}) : Size{};
    return {image.width + title.width + contentInsets_.left + contentInsets_.right,
            std::max(image.height, title.height) + contentInsets_.top + contentInsets_.bottom};
}

void Button::layoutSubviews()
{
    Rect image;
    Rect title;
    placeContent(image, title);
    if (backgroundView_) {
        // The background covers the full bounds, not the area inside the content insets.
        backgroundView_->setFrame(bounds());
    }
    if (imageView_) {
        imageView_->setFrame(image);
    }
    if (titleLabel_) {
        titleLabel_->setFrame(title);
    }
}

}
