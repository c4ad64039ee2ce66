/*
 * Builds a tip from an image with text lines under it. One of the two image setters runs first;
 * the line setters take their tops from the image's bottom, or from 0 when there is no image. Line
 * two is placed from line one's bottom. Only the image and line one are kept as members, so
 * newImageViewFrame() moves just those two.
 */
#include "Presentation/ViewTip.h"

#include "Graphics/Font.h"
#include "Presentation/MarvikLabel.h"
#include "Presentation/ScreenMetrics.h"

std::shared_ptr<ViewTip> ViewTip::create(const kit::Rect& frame)
{
    return std::make_shared<ViewTip>(Token{}, frame);
}

ViewTip::ViewTip(Token token, const kit::Rect& frame) : kit::View(token, frame) {}

void ViewTip::setViewTipByImage(std::shared_ptr<const kit::Image> image)
{
    const kit::Size size = image ? image->size() : kit::Size{};
    // The image is centred on the screen's width rather than on the view, with a top offset chosen
    // by screen height.
    const bool tallScreen = ScreenMetrics::screenHeight() > kShortScreenHeight;
    const double top = tallScreen ? kImageTopOnTallScreen : kImageTopOnShortScreen;
    showImage(std::move(image), {ScreenMetrics::screenWidth() / 2 - size.width / 2, top});
}

void ViewTip::setImageViewWithSize(kit::Size boxSize, std::shared_ptr<const kit::Image> image)
{
    const kit::Size size = image ? image->size() : kit::Size{};
    // Example: a 40 by 40 image in a 200 by 100 box lands at x 80, y 30 minus kBoxRaisePoints.
    showImage(std::move(image), {boxSize.width / 2 - size.width / 2,
                                 boxSize.height / 2 - size.height / 2 - kBoxRaisePoints});
}

void ViewTip::showImage(std::shared_ptr<const kit::Image> image, kit::Point origin)
{
    const kit::Size size = image ? image->size() : kit::Size{};
    // Each call makes and adds a new image view and points imageView_ at it.
    imageView_ = kit::ImageView::create(kit::Rect{origin, size});
    imageView_->setImage(std::move(image));
    addSubview(imageView_);
}

void ViewTip::setViewTipByStringOne(const std::string& text)
{
    labelOne_ = makeLine({0, imageBottom() + kLineOneGapPoints, ScreenMetrics::screenWidth(), kLineHeightPoints}, text);
    addSubview(labelOne_);
}

void ViewTip::setViewTipByStringTwo(const std::string& text)
{
    const double lineOneBottom = labelOne_ ? labelOne_->frame().maxY() : 0;
    // Line two is not stored, so newImageViewFrame() leaves it where it is.
    addSubview(makeLine({0, lineOneBottom + kLineTwoGapPoints, ScreenMetrics::screenWidth(), kLineHeightPoints}, text));
}

void ViewTip::setViewTipByContent(const std::string& text)
{
    // 0 lets the label take as many lines as the text needs; sizeToFit then gives the height, and
    // the width stays the screen's.
    constexpr int kAnyNumberOfLines = 0;
    const double width = ScreenMetrics::screenWidth();
    const double top = imageBottom() + kContentGapPoints;
    auto label = MarvikLabel::create({0, top, width, kContentFirstHeightPoints}, text,
                                     kit::Font::systemFont(kFontSize), kTextColor, kit::TextAlignment::Center,
                                     kAnyNumberOfLines);
    label->sizeToFit();
    label->setFrame({0, top, width, label->frame().size.height});
    addSubview(label);
}

void ViewTip::newImageViewFrame(const kit::Rect& frame)
{
    if (imageView_) {
        imageView_->setFrame(frame);
    }
    if (labelOne_) {
        // Line one keeps its gap under the image's new frame.
        labelOne_->setFrame({0, frame.maxY() + kLineOneGapPoints, ScreenMetrics::screenWidth(), kLineHeightPoints});
    }
}

double ViewTip::imageBottom() const
{
    return imageView_ ? imageView_->frame().maxY() : 0;
}

std::shared_ptr<kit::Label> ViewTip::makeLine(const kit::Rect& frame, const std::string& text) const
{
    auto label = kit::Label::create(frame);
    label->setBackgroundColor(kit::Color::clear());
    label->setFont(kit::Font::systemFont(kFontSize));
    label->setTextAlignment(kit::TextAlignment::Center);
    label->setTextColor(kTextColor);
    label->setText(text);
    return label;
}
