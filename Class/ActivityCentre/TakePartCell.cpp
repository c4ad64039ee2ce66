/*
 * Builds and fills a daily-activity row. create() constructs the cell, then build() makes every
 * subview once, with frames fixed from the screen width and the header's constants.
 * setTakePartCellContent() is the only per-row update: it loads the picture, sets the title and
 * the count, then re-places the count and its icon. Their frames must move each time because their
 * width depends on the count's text.
 */
#include "ActivityCentre/TakePartCell.h"

#include "Graphics/Font.h"
#include "Graphics/Image.h"
#include "Presentation/MarvikLabel.h"
#include "Presentation/SDWebCacheCategory.h"
#include "Presentation/ScreenMetrics.h"
#include "UI/Screen.h"

namespace {

constexpr double kTitleFontSize = 14;
constexpr double kCountFontSize = 11;
constexpr int kTitleLines = 2;
constexpr double kCountGapFromTitleEnd = 2;
constexpr double kIconGapFromCount = 4;
constexpr double kIconDrop = 1;
constexpr double kArrowRightInset = 15;
constexpr double kLineLeft = 7;
constexpr double kLineHeight = 0.5;
constexpr const char* kPicturePlaceholder = "pic_default";
constexpr const char* kCommentIcon = "icon_comment";
constexpr const char* kArrowImage = "pic_next";

std::shared_ptr<const kit::Image> namedImage(const char* name)
{
    // Images are loaded at the main screen's scale.
    return kit::Image::named(name, kit::Screen::main().scale());
}

}

std::shared_ptr<TakePartCell> TakePartCell::create(std::string reuseIdentifier)
{
    auto cell = std::make_shared<TakePartCell>(Token{}, std::move(reuseIdentifier));
    cell->build();
    return cell;
}

TakePartCell::TakePartCell(Token token, std::string reuseIdentifier)
    : kit::TableViewCell(token, std::move(reuseIdentifier))
{
}

void TakePartCell::build()
{
    const double width = ScreenMetrics::screenWidth();
    logoImgView_ = kit::ImageView::create(kPictureFrame);
    titleLab_ = MarvikLabel::create({kTitleLeft, kPictureFrame.minY(), width - kTitleLeft - kTitleRightInset, kTitleHeight},
                                    std::string(), kit::Font::systemFont(kTitleFontSize), kTitleColor,
                                    kit::TextAlignment::Left, kTitleLines);
    commentCount_ = MarvikLabel::create({}, std::string(), kit::Font::systemFont(kCountFontSize), kCountColor,
                                        kit::TextAlignment::Right, 1);
    commentIcon_ = kit::ImageView::create(namedImage(kCommentIcon));
    arrow_ = kit::ImageView::create(namedImage(kArrowImage));
    const kit::Size arrowSize = arrow_->frame().size;
    // The arrow keeps its image's size, sits kArrowRightInset from the right edge and is centred
    // in the 74-point row: 13 high gives y = 37 - 6.5 = 30.5.
    arrow_->setFrame({width - kArrowRightInset - arrowSize.width, kRowHeight / 2 - arrowSize.height / 2,
                      arrowSize.width, arrowSize.height});
    // The separator runs from x 7 to the right edge, 0.5 high at y 73.5, the row's bottom.
    line_ = kit::View::create({kLineLeft, kRowHeight - kLineHeight, width - kLineLeft, kLineHeight});
    line_->setBackgroundColor(kLineColor);

    const auto& content = contentView();
    content->addSubview(logoImgView_);
    content->addSubview(titleLab_);
    content->addSubview(commentCount_);
    content->addSubview(commentIcon_);
    content->addSubview(arrow_);
    content->addSubview(line_);

    // The selected background takes the cell's frame as it is at build time.
    auto selected = kit::View::create(frame());
    selected->setBackgroundColor(kSelectedColor);
    setSelectedBackgroundView(selected);
}

void TakePartCell::setTakePartCellContent(const std::string& title, const std::string& imageUrl,
                                          const std::string& commentCountStr)
{
    SDWebCacheCategory::setImageWithURL(*logoImgView_, imageUrl, SDWebCacheCategory::RefreshCache::No,
                                        namedImage(kPicturePlaceholder), kPictureFrame.size);
    titleLab_->setText(title);
    commentCount_->setText(commentCountStr);
    // Must follow setText, since the count's size comes from its text.
    placeCount();
}

void TakePartCell::placeCount()
{
    commentCount_->sizeToFit();
    const kit::Size count = commentCount_->frame().size;
    const kit::Rect title = titleLab_->frame();
    // On a 320-point screen the title is 205 wide from x 90; a count 20 wide and 13 high goes to x
    // 90 + 205 - 20 - 2 = 273 and y 64 - 13 = 51, with the icon 4 points to its left and 1 point
    // lower.
    const double countX = title.minX() + title.width() - count.width - kCountGapFromTitleEnd;
    const double countY = kCountBottom - count.height;
    commentCount_->setFrame({countX, countY, count.width, count.height});
    const kit::Size icon = commentIcon_->frame().size;
    commentIcon_->setFrame({countX - icon.width - kIconGapFromCount, countY + kIconDrop, icon.width, icon.height});
}
