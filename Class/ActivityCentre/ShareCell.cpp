/*
 * Lays out one share entry's row. build() makes the date label, the wrapping text label, the
 * picture view, the two bordered buttons and the separator once, and adds them to the content
 * view. showShareCellContent() fills them from shareContent_ and stacks them top to bottom: text,
 * then picture, then buttons, then line. heightFor() repeats the same arithmetic from an entry
 * alone, using the same helpers and constants, so a row's height matches the filled cell only
 * while the two stay in step.
 */
#include "ActivityCentre/ShareCell.h"

#include "Graphics/TextFitting.h"
#include "Presentation/ColorChangeTo.h"
#include "Presentation/MarvikButton.h"
#include "Presentation/MarvikLabel.h"
#include "Presentation/SDWebCacheCategory.h"
#include "Presentation/ScreenMetrics.h"
#include "UI/Screen.h"

#include <limits>

namespace {

// The buttons' images sit in their left part, beside the title.
constexpr kit::EdgeInsets kButtonImageInsets{7, 30, 7, 90};
// Passed as the line limit to both the label and the measurement, so the measured height is the
// height the label draws.
constexpr int kAnyNumberOfLines = 0;

std::shared_ptr<const kit::Image> namedImage(const char* name)
{
    // Each call looks the image up again by name, at the main screen's scale.
    return kit::Image::named(name, kit::Screen::main().scale());
}

// The background of a touched button, one image for every button of every
// row.
const std::shared_ptr<const kit::Image>& highlightedBackground()
{
    // Made on first use and then shared by every button of every row.
    static const std::shared_ptr<const kit::Image> image =
        ColorChangeTo::createImageWithColor(ShareCell::kHighlightedColor);
    return image;
}

double textWidth()
{
    // On a 320-point screen: 320 - 2 * 7 = 306.
    return ScreenMetrics::screenWidth() - 2 * ShareCell::kMarginPoints;
}

double pictureWidth()
{
    // On a 320-point screen: 320 - 2 * 15 = 290.
    return ScreenMetrics::screenWidth() - 2 * ShareCell::kPictureInset;
}

// The entry's text wrapped over as many lines as it needs, as its label
// shows it.
double textHeight(const std::string& text)
{
    // The width is fixed and the height unbounded, so the word-wrapped height grows with the text.
    return kit::TextFitting::size(text, kit::Font::systemFont(ShareCell::kFontSize),
                                  {textWidth(), std::numeric_limits<double>::max()}, kit::LineBreakMode::WordWrap,
                                  kAnyNumberOfLines)
        .height;
}

}

std::shared_ptr<ShareCell> ShareCell::initWithStyle(std::string reuseIdentifier)
{
    // The subviews are made after construction, so every cell a caller gets already holds them.
    auto cell = std::make_shared<ShareCell>(Token{}, std::move(reuseIdentifier));
    cell->build();
    return cell;
}

ShareCell::ShareCell(Token token, std::string reuseIdentifier) : kit::TableViewCell(token, std::move(reuseIdentifier))
{
}

std::shared_ptr<kit::Button> ShareCell::makeButton(const std::string& title, kit::Color color, const char* image)
{
    // The frame is empty here; placeButtons() sets it once the picture's bottom is known.
    auto button = MarvikButton::create({}, title, color, kit::Font::systemFont(kButtonFontSize), namedImage(image),
                                       nullptr);
    button->setImageEdgeInsets(kButtonImageInsets);
    button->setBorderWidth(kBorderWidth);
    button->setBorderColor(kLineColor);
    button->setBackgroundImage(highlightedBackground(), kit::ControlState::Highlighted);
    return button;
}

void ShareCell::build()
{
    // The row itself shows no selection; only the buttons react to touch.
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    dateLab_ = MarvikLabel::create({kMarginPoints, kMarginPoints, kDateWidth, kDateHeight}, std::nullopt,
                                   kit::Font::boldSystemFont(kFontSize), kDateColor, kit::TextAlignment::Left, 1);
    // The height starts at 0 until placeText() measures the entry's text.
    contentLab_ = MarvikLabel::create({kMarginPoints, kTextTop, textWidth(), 0}, std::nullopt,
                                      kit::Font::systemFont(kFontSize), kTextColor, kit::TextAlignment::Left,
                                      kAnyNumberOfLines);
    pictureView_ = kit::ImageView::create(kit::Rect{});
    // The praise button gets no title here; showPraises() sets the count and the right image.
    praiseBtn_ = makeButton({}, kPraiseColor, kUnpraisedImage);
    shareBtn_ = makeButton(kShareTitle, kShareColor, kShareImage);
    lineView_ = kit::View::create();
    lineView_->setBackgroundColor(kLineColor);

    const auto& content = contentView();
    content->addSubview(dateLab_);
    content->addSubview(contentLab_);
    content->addSubview(pictureView_);
    content->addSubview(praiseBtn_);
    content->addSubview(shareBtn_);
    content->addSubview(lineView_);
}

void ShareCell::showShareCellContent()
{
    dateLab_->setText(shareContent_.share_time());
    // The order matters: the picture's top reads the text label's frame, and the buttons' top
    // reads the picture's frame.
    placeText();
    placePicture();
    showPraises();
    placeButtons(pictureView_->frame().maxY() + kButtonGapAbovePoints);
    // Both buttons carry the cell's tag, so a tap handler can find the row they act on.
    praiseBtn_->setTag(tag());
    shareBtn_->setTag(tag());
}

void ShareCell::placeText()
{
    const std::string& text = shareContent_.share_content();
    contentLab_->setText(text);
    contentLab_->setFrame({kMarginPoints, kTextTop, textWidth(), textHeight(text)});
}

void ShareCell::placePicture()
{
    // The frame is set whether or not there is a picture, because placeButtons() reads its bottom.
    // The picture's top sits 7 points below the text.
    pictureView_->setFrame({kPictureInset, contentLab_->frame().maxY() + kMarginPoints, pictureWidth(),
                            shareContent_.pictureHeightForWidth(pictureWidth())});
    if (shareContent_.hasPicture()) {
        pictureView_->setHidden(false);
        SDWebCacheCategory::setImageWithURL(*pictureView_, shareContent_.share_imageUrl(),
                                            SDWebCacheCategory::RefreshCache::No, SDWebCacheCategory::NeedBgColor::Yes,
                                            namedImage(kPicturePlaceholder));
    } else {
        // Cancels any download still pending for a reused cell, so an earlier entry's picture
        // cannot arrive here.
        SDWebCacheCategory::cancelCurrentImageLoad(*pictureView_);
        pictureView_->setImage(nullptr);
        pictureView_->setHidden(true);
    }
}

void ShareCell::showPraises()
{
    // The title is the entry's praise count, as text.
    praiseBtn_->setTitle(shareContent_.share_pariseNum(), kit::ControlState::Normal);
    // Only share_isPra() == 1 shows the praised image; any other value shows the unpraised one.
    praiseBtn_->setImage(namedImage(shareContent_.share_isPra() == 1 ? kPraisedImage : kUnpraisedImage),
                         kit::ControlState::Normal);
}

void ShareCell::placeButtons(double top)
{
    praiseBtn_->setFrame({kPictureInset, top, kButtonWidth, kButtonHeight});
    // x = 15 + 145 - 0.5 = 159.5. The two buttons overlap by one border width, so their borders
    // meet in a single line.
    shareBtn_->setFrame({kPictureInset + kButtonWidth - kBorderWidth, top, kButtonWidth, kButtonHeight});
    // The line spans the full screen width, 7 points below the buttons.
    lineView_->setFrame({0, praiseBtn_->frame().maxY() + kMarginPoints, ScreenMetrics::screenWidth(), kLineHeight});
}

double ShareCell::getShareCellHeight() const
{
    // Valid only after showShareCellContent() has placed the buttons.
    return praiseBtn_->frame().maxY() + kHeightBelowButtons;
}

double ShareCell::heightFor(const SharkContent& content)
{
    // Example: text 34 points high gives pictureTop 29 + 34 + 7 = 70; a 100-point picture gives
    // buttonsTop 70 + 100 + 10 = 180; the height is 180 + 40 + 8 = 228.
    const double pictureTop = kTextTop + textHeight(content.share_content()) + kMarginPoints;
    const double buttonsTop = pictureTop + content.pictureHeightForWidth(pictureWidth()) + kButtonGapAbovePoints;
    return buttonsTop + kButtonHeight + kHeightBelowButtons;
}

bool ShareCell::showsPraised(const kit::Button& button)
{
    // The check compares image pointers, so it holds only when Image::named returns the same
    // object for the same name.
    return button.image(kit::ControlState::Normal) == namedImage(kPraisedImage);
}

void ShareCell::showPraised(kit::Button& button)
{
    // Only the image changes; the title, the count, is left as it is.
    button.setImage(namedImage(kPraisedImage), kit::ControlState::Normal);
}
