/*
 * Builds a featured-card row in two phases. create() makes the cell and its fixed views once.
 * showGarnishContent() then lays out the icon, title and second line for each card from their own
 * sizes.
 */
#include "TaskHall/GarnishedCell.h"

#include "Graphics/Font.h"
#include "Presentation/ScreenMetrics.h"

namespace {

constexpr double kTitleFontSize = 16;
constexpr double kSubTitleFontSize = 11;
constexpr double kBeanFontSize = 16;
constexpr int kOneLine = 1;

}

std::shared_ptr<GarnishedCell> GarnishedCell::create(const std::string& reuseIdentifier)
{
    // The views are built right after construction; a cell made through the constructor alone has
    // none.
    auto cell = std::make_shared<GarnishedCell>(Token{}, reuseIdentifier);
    cell->buildViews();
    return cell;
}

GarnishedCell::GarnishedCell(Token token, const std::string& reuseIdentifier)
    : kit::TableViewCell(token, reuseIdentifier)
{
}

void GarnishedCell::buildViews()
{
    const double screenWidth = ScreenMetrics::screenWidth();
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    const auto& content = contentView();

    iconImg_ = kit::ImageView::create();
    content->addSubview(iconImg_);

    // The text labels start with empty frames; showGarnishContent sizes them to their text.
    titleLab_ = MarvikLabel::create({}, "", kit::Font::systemFont(kTitleFontSize), kTitleColor,
                                    kit::TextAlignment::Left, kOneLine);
    content->addSubview(titleLab_);

    subTitleLab_ = MarvikLabel::create({}, "", kit::Font::systemFont(kSubTitleFontSize), kSubTitleColor,
                                       kit::TextAlignment::Left, kOneLine);
    content->addSubview(subTitleLab_);

    jindouLab_ = MarvikLabel::create({}, Guise::kBeanText, kit::Font::boldSystemFont(kBeanFontSize), kBeanColor,
                                     kit::TextAlignment::Right, kOneLine);
    // The bean label never changes, so it is sized and placed here once: on a 320-point screen, a
    // 50-point label starts at x 263.
    jindouLab_->sizeToFit();
    const kit::Size beanSize = jindouLab_->frame().size;
    jindouLab_->setFrame({screenWidth - beanSize.width - kBeanRightMargin, kBeanY, beanSize.width, beanSize.height});
    content->addSubview(jindouLab_);

    // The band fills the last 5 points of the 80-point row, below the 75-point card.
    auto band = kit::View::create({0, kCardHeight, screenWidth, kBandHeight});
    band->setBackgroundColor(kBandColor);
    content->addSubview(band);
}

void GarnishedCell::showGarnishContent(const Guise& guise)
{
    const auto& icon = guise.guise_iconImg();
    // A card without an icon gets a zero-size frame, so its title starts at x 17 (7 + 0 + 10).
    const kit::Size iconSize = icon ? icon->size() : kit::Size{};
    iconImg_->setImage(icon);
    // The icon is centred vertically in the card: a 40-point icon sits at y 17.5.
    iconImg_->setFrame({kIconX, kCardHeight / 2 - iconSize.height / 2, iconSize.width, iconSize.height});

    const double titleX = iconImg_->frame().maxX() + kTitleGapPoints;
    titleLab_->setText(guise.guise_titleStr());
    titleLab_->setFrame({titleX, kTitleY, 0, 0});
    titleLab_->sizeToFit();

    subTitleLab_->setText(guise.guise_subTitleStr());
    subTitleLab_->setFrame({titleX, titleLab_->frame().maxY() + kSubTitleGapPoints, 0, 0});
    subTitleLab_->sizeToFit();
}
