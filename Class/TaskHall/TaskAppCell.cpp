/*
 * Lays out and fills the head row of an app task. build places the icon, name, information, beans
 * and badge views once, shifted down by the band height when the row has a separator band.
 * setHeadViewByAppGroup fills them from a GameGroup on each reuse. It lays out the name and
 * information line first, then the beans at the right edge, then the badge, which reads and
 * narrows the information frame.
 */
#include "TaskHall/TaskAppCell.h"

#include "Graphics/Image.h"
#include "Presentation/SDWebCacheCategory.h"
#include "Presentation/ScreenMetrics.h"
#include "TaskHall/GameGroup.h"
#include "UI/Screen.h"

namespace {

constexpr int kDoneState = 2;

// The beans of the steps not done yet. Summed wide, so that many large
// figures from the service cannot overflow.
long long openBeans(const GameGroup& group)
{
    long long sum = 0;
    // Only steps whose State is not 2 add their GiftBean; steps of 10 (done), 20 and 5 (to do)
    // give 25.
    for (const kit::Value& step : group.subCells()) {
        if (step["State"].intValue() != kDoneState)
            sum += step["GiftBean"].intValue();
    }
    return sum;
}

}

std::shared_ptr<TaskAppCell> TaskAppCell::create(std::string reuseIdentifier, SeparatedLine isSeparatedLine,
                                                 double /*cellHeight*/)
{
    auto cell = std::make_shared<TaskAppCell>(Token{}, std::move(reuseIdentifier));
    cell->build(isSeparatedLine);
    return cell;
}

TaskAppCell::TaskAppCell(Token token, std::string reuseIdentifier)
    : kit::TableViewCell(token, std::move(reuseIdentifier))
{
}

std::shared_ptr<kit::Label> TaskAppCell::loadWithLabel(const kit::Rect& frame, const kit::Color& textColor,
                                                       const kit::Font& font)
{
    auto label = kit::Label::create(frame);
    label->setBackgroundColor(kit::Color::clear());
    label->setTextColor(textColor);
    label->setFont(font);
    return label;
}

void TaskAppCell::build(SeparatedLine isSeparatedLine)
{
    const double width = ScreenMetrics::screenWidth();
    const double top = isSeparatedLine == SeparatedLine::Yes ? kSeparatorBandHeight : 0;
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    setBackgroundColor(kit::Color::white());
    const auto& content = contentView();

    if (isSeparatedLine == SeparatedLine::Yes) {
        auto band = kit::View::create({0, 0, width, kSeparatorBandHeight});
        band->setBackgroundColor(kBandColor);
        content->addSubview(band);
    }

    appIconImg_ = kit::ImageView::create(kit::Rect{7, top + 12, 50, 50});
    content->addSubview(appIconImg_);

    appNameLab_ = loadWithLabel({64, top + 21, 145, 16}, kNameColor, kit::Font::systemFont(16));
    content->addSubview(appNameLab_);

    appInfoLab_ = loadWithLabel({64, top + 49, 236, 11}, kit::Color::gray(), kit::Font::systemFont(12));
    content->addSubview(appInfoLab_);

    // The bean label starts at x 0; showOpenBeans moves it to the right edge once its text has
    // been sized.
    appBeanNumLab_ = loadWithLabel({0, top + 21, 100, 14}, kOrange, kit::Font::boldSystemFont(16));
    content->addSubview(appBeanNumLab_);

    // The badge sits 63 points from the right edge and stays hidden until showSignInBadge finds a
    // sign-in to show.
    canSign_ = loadWithLabel({width - 63, top + 35, kBadgeWidth, kBadgeHeight}, kit::Color::white(),
                             kit::Font::boldSystemFont(12));
    canSign_->setTextAlignment(kit::TextAlignment::Center);
    canSign_->setBackgroundColor(kOrange);
    canSign_->setText(kCanSignText);
    canSign_->setHidden(true);
    content->addSubview(canSign_);
}

void TaskAppCell::setHeadViewByAppGroup(const GameGroup& group)
{
    SDWebCacheCategory::setImageWithURL(*appIconImg_, group.appIcon().value_or(""),
                                        SDWebCacheCategory::RefreshCache::No,
                                        SDWebCacheCategory::NeedSetViewContentMode::No,
                                        SDWebCacheCategory::NeedBgColor::No,
                                        kit::Image::named(kPlaceholderImage, kit::Screen::main().scale()));

    appNameLab_->setText(group.appName().value_or(""));
    appNameLab_->sizeToFit();

    appInfoLab_->setText(group.appInfor().value_or(""));
    appInfoLab_->sizeToFit();
    kit::Rect info = appInfoLab_->frame();
    // The information line goes 6 points below the name's bottom, which follows the name's text
    // after sizeToFit.
    info.origin.y = appNameLab_->frame().maxY() + kInfoGapBelowName;
    // The width is reset from the screen on every fill, so the badge's narrowing in
    // showSignInBadge does not pile up across reuses.
    info.size.width = ScreenMetrics::screenWidth() - info.origin.x - kInfoRightMargin;
    appInfoLab_->setFrame(info);

    showOpenBeans(group);
    // This call must come after the information layout, because the badge takes its y from that
    // frame.
    showSignInBadge(group);
}

void TaskAppCell::showOpenBeans(const GameGroup& group)
{
    // A group with no gift beans at all hides the figure without summing its steps.
    if (group.giftBeanNum() == 0) {
        appBeanNumLab_->setHidden(true);
        return;
    }
    const long long beans = openBeans(group);
    // When every step is done the sum is 0, which hides the label and clears its text.
    appBeanNumLab_->setHidden(beans == 0);
    appBeanNumLab_->setText(beans == 0 ? "" : std::string("+").append(std::to_string(beans)));
    appBeanNumLab_->sizeToFit();
    kit::Rect frame = appBeanNumLab_->frame();
    // The label is right-aligned: on a 375-point screen a 30-point-wide "+25" starts at x 338.
    frame.origin.x = ScreenMetrics::screenWidth() - frame.size.width - kBeanRightMargin;
    appBeanNumLab_->setFrame(frame);
}

void TaskAppCell::showSignInBadge(const GameGroup& group)
{
    const bool open = group.signInState() == GameGroup::kSignInOpen;
    const bool done = group.signInState() == GameGroup::kSignInDone;
    // A task without a sign-in, or with a state that is neither open nor done, hides the badge.
    if (group.signIn() <= 0 || (!open && !done)) {
        canSign_->setHidden(true);
        return;
    }
    const kit::Rect info = appInfoLab_->frame();
    // The badge keeps its x but moves to the information line's top.
    canSign_->setFrame({canSign_->frame().origin.x, info.origin.y, kBadgeWidth, kBadgeHeight});
    canSign_->setBackgroundColor(open ? kOrange : kGreen);
    canSign_->setText(open ? kCanSignText : kSignedText);
    canSign_->setHidden(false);
    // The information line gives up the badge's 56 points so that the text and the badge do not
    // overlap.
    appInfoLab_->setFrame({info.origin.x, info.origin.y, info.size.width - kBadgeWidth, info.size.height});
}
