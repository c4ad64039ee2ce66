/*
 * Lays out an activity's detail row: the text in a column inset by kMarginPoints, then the picture
 * views stacked under it, then the join button and a separator. rowHeight() works out the height
 * from a detail without a cell. It uses the same textHeight() and PictureFit sizes as the layout,
 * so the two must change together. build() makes every view once; showTakePartDetail() sizes,
 * places and fills them.
 */
#include "ActivityCentre/TakePartDetailCell.h"

#include "ActivityCentre/PictureFit.h"
#include "Graphics/Font.h"
#include "Graphics/Image.h"
#include "Presentation/ColorChangeTo.h"
#include "Presentation/MarvikButton.h"
#include "Presentation/MarvikLabel.h"
#include "Presentation/SDWebCacheCategory.h"
#include "Presentation/ScreenMetrics.h"
#include "UI/Screen.h"
#include "Wire/ServiceReply.h"

#include <limits>

namespace {

// What the row adds to its text and pictures: the button and the gaps
// around it, as the layout has always counted them.
constexpr double kHeightBesidesTextAndPictures = 41 + 27;
constexpr double kLineHeight = 0.5;
constexpr const char* kPicturePlaceholder = "pic_default2";

double textHeight(const std::string& text)
{
    // A throwaway label with the column's width, the text's font and no line limit (0), measured
    // at unbounded height, gives the text's height.
    const auto label = MarvikLabel::create({0, 0, TakePartDetailCell::columnWidth(), 0}, text,
                                           kit::Font::systemFont(TakePartDetailCell::kTextFontSize),
                                           TakePartDetailCell::kTextColor, kit::TextAlignment::Left, 0);
    return label->sizeThatFits({TakePartDetailCell::columnWidth(), std::numeric_limits<double>::max()}).height;
}

}

std::shared_ptr<TakePartDetailCell> TakePartDetailCell::create(std::string reuseIdentifier)
{
    auto cell = std::make_shared<TakePartDetailCell>(Token{}, std::move(reuseIdentifier));
    cell->build();
    return cell;
}

TakePartDetailCell::TakePartDetailCell(Token token, std::string reuseIdentifier)
    : kit::TableViewCell(token, std::move(reuseIdentifier))
{
}

double TakePartDetailCell::columnWidth()
{
    // If the margin were 10, a 320-point screen would give a 300-point column.
    return ScreenMetrics::screenWidth() - 2 * kMarginPoints;
}

double TakePartDetailCell::rowHeight(const TakePartDetail& detail)
{
    // Text 40 high and two pictures shown 150 and 100 high give 40 + 68 + 150 + 100 plus two gaps.
    double height = textHeight(detail.takePart_content()) + kHeightBesidesTextAndPictures;
    for (const kit::Value& picture : detail.takePart_pictureAry())
        height += PictureFit::shownSize(picture, columnWidth()).height + kGapPoints;
    return height;
}

void TakePartDetailCell::build()
{
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    contentLab_ = MarvikLabel::create({kMarginPoints, kMarginPoints, columnWidth(), 0}, std::string(),
                                      kit::Font::systemFont(kTextFontSize), kTextColor, kit::TextAlignment::Left, 0);
    const auto& content = contentView();
    content->addSubview(contentLab_);
    // Every picture slot gets a hidden view up front; showTakePartDetail() reveals those it needs.
    for (auto& picture : pictures_) {
        picture = kit::ImageView::create();
        picture->setHidden(true);
        content->addSubview(picture);
    }
    takePartBtn_ = MarvikButton::create({kMarginPoints, 0, columnWidth(), kButtonHeight}, std::string(kJoinTitle),
                                        kit::Color::white(), kit::Font::systemFont(kTextFontSize), nullptr,
                                        ColorChangeTo::createImageWithColor(kButtonColor));
    content->addSubview(takePartBtn_);
    // Placed at y 0 for now; showTakePartDetail() moves it under the button.
    lineView_ = kit::View::create({0, 0, ScreenMetrics::screenWidth(), kLineHeight});
    lineView_->setBackgroundColor(kLineColor);
    content->addSubview(lineView_);
}

void TakePartDetailCell::showTakePartDetail(const TakePartDetail& detail)
{
    contentLab_->setText(detail.takePart_content());
    // The label's height comes from the same measure rowHeight() uses.
    contentLab_->setFrame({kMarginPoints, kMarginPoints, columnWidth(), textHeight(detail.takePart_content())});
    double bottom = contentLab_->frame().maxY();
    const auto& pictures = detail.takePart_pictureAry();
    for (std::size_t index = 0; index < pictures_.size(); ++index) {
        const auto& view = pictures_[index];
        // A slot beyond the detail's pictures cancels its pending load, so a late download for an
        // earlier row cannot appear, then clears its image and hides.
        if (index >= pictures.size()) {
            SDWebCacheCategory::cancelCurrentImageLoad(*view);
            view->setImage(nullptr);
            view->setHidden(true);
            continue;
        }
        // Each picture is sized by PictureFit to the column and placed kGapPoints under the
        // previous picture or the text.
        const kit::Size shown = PictureFit::shownSize(pictures[index], columnWidth());
        view->setFrame({kMarginPoints, bottom + kGapPoints, shown.width, shown.height});
        view->setHidden(false);
        SDWebCacheCategory::setImageWithURL(*view, ServiceReply::text(pictures[index]["Url"]),
                                            SDWebCacheCategory::RefreshCache::No,
                                            kit::Image::named(kPicturePlaceholder, kit::Screen::main().scale()), shown);
        bottom = view->frame().maxY();
    }
    // The button and then the line follow the last shown picture, or the text when there is none.
    takePartBtn_->setFrame({kMarginPoints, bottom + kGapPoints, columnWidth(), kButtonHeight});
    lineView_->setFrame({0, takePartBtn_->frame().maxY() + kGapPoints, ScreenMetrics::screenWidth(), kLineHeight});
}
