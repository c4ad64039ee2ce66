/*
 * Builds and fills one table cell in either of two layouts. create constructs the cell and runs
 * build, which makes the selected background, the arrow and the hairline that both layouts use. A
 * caller then picks a layout by calling setCellViewByType or initUserCenterHeadCell once; each
 * adds its own subviews to contentView and places the arrow and the rule at its own height. The
 * show methods fill labels afterwards. Each returns at once when its label was never made, so
 * calling one meant for the other layout does nothing.
 */
#include "MyAccount/NewUserTableCell.h"

#include "Graphics/Font.h"
#include "LB_Utilities/IsEmply.h"
#include "Presentation/ScreenMetrics.h"
#include "UI/ImageView.h"
#include "UI/Label.h"
#include "UI/Screen.h"

namespace {

// Both layouts share the arrow's x and its 8 by 12 size and differ only in its y.
constexpr double kArrowX = 296;
constexpr kit::Size kArrowSize{8, 12};
// Every badge of the ordinary row centres on the 55-point row's middle, 27.5: the arrow 21.5 +
// 12/2, the hot mark 17.5 + 20/2, the coin text 20.5 + 14/2 and the disc 14.5 + 26/2.
constexpr double kRowArrowY = 21.5;
// 44 + 12/2 = 50 centres the arrow in the 100-point head row.
constexpr double kHeadArrowY = 44;
// At 0.5 high the hairline ends exactly on the row's bottom edge: 54.5 + 0.5 = 55 for a row and
// 99.5 + 0.5 = 100 for the head.
constexpr double kRuleHeight = 0.5;
constexpr double kRowRuleX = 7;
constexpr double kRowRuleY = 54.5;
constexpr double kHeadRuleY = 99.5;

constexpr kit::Rect kIconFrame{7, 12, 29, 29};
constexpr kit::Rect kTitleFrame{48, 12.5, 100, 30};
// Centred where a 15-point line at y 19.5 would be, but as high as the
// 16-point font's glyphs reach ("Q" below its line), so none runs out of it.
constexpr kit::Rect kTitleWithoutIconFrame{13, 16, 240, 22};
constexpr kit::Rect kHotFrame{238, 17.5, 51, 20};
constexpr kit::Rect kCoinFrame{120, 20.5, 170, 14};
constexpr kit::Rect kMessageDiscFrame{263, 14.5, 26, 26};
constexpr kit::Rect kMessageCountFrame{263, 20.5, 26, 14};
constexpr double kTitleFontSize = 16;
constexpr double kCoinFontSize = 14;
constexpr double kMessageFontSize = 14;
constexpr const char* kCoinFontName = "Helvetica-Bold";

constexpr kit::Rect kAvatarFrame{7, 17, 65, 65};
constexpr kit::Rect kNameFrame{83, 17, 200, 17};
constexpr kit::Rect kNumberFrame{83, 45, 180, 12};
constexpr kit::Rect kBeanWordFrame{83, 68, 36, 16};
constexpr kit::Rect kBalanceFrame{119, 68, 100, 16};
constexpr double kNameFontSize = 16;
constexpr double kNumberFontSize = 11;
constexpr double kBeanFontSize = 16;
constexpr const char* kNumberFormatPrefix = "Marvik号:";
constexpr const char* kBeanWord = "金豆";

// Loads a bundled image at the main screen's scale; every image of this cell is loaded through
// here.
std::shared_ptr<const kit::Image> namedImage(const char* name)
{
    return kit::Image::named(name, kit::Screen::main().scale());
}

}

// Construction and build are two steps so that build runs on the finished object. Both layout
// methods place nextImage_ and layer_, which exist only after build.
std::shared_ptr<NewUserTableCell> NewUserTableCell::create(std::string reuseIdentifier)
{
    auto cell = std::make_shared<NewUserTableCell>(Token{}, std::move(reuseIdentifier));
    cell->build();
    return cell;
}

NewUserTableCell::NewUserTableCell(Token token, std::string reuseIdentifier)
    : kit::TableViewCell(token, std::move(reuseIdentifier))
{
}

void NewUserTableCell::build()
{
    setBackgroundColor(kit::Color::clear());
    auto selected = kit::View::create();
    selected->setBackgroundColor(kSelectedBackground);
    setSelectedBackgroundView(selected);
    // The arrow and the rule are made here but not placed or attached. Each layout method gives
    // them a frame and adds them to contentView.
    nextImage_ = kit::ImageView::create(namedImage("next.png"));
    layer_ = kit::View::create();
    layer_->setBackgroundColor(kRuleColor);
}

// Every label starts with a clear background and the system font. Callers that need another font
// set it after this returns, as the coin text and the balance do.
std::shared_ptr<kit::Label> NewUserTableCell::addLabel(const kit::Rect& frame, double fontSize, kit::Color color)
{
    auto label = kit::Label::create(frame);
    label->setBackgroundColor(kit::Color::clear());
    label->setFont(kit::Font::systemFont(fontSize));
    label->setTextColor(color);
    contentView()->addSubview(label);
    return label;
}

void NewUserTableCell::setCellViewByType(int, std::shared_ptr<const kit::Image> image, const std::string& title)
{
    // A null image creates no icon view, so cellImage_ stays null and the title takes the wider
    // frame at x 13.
    const bool hasIcon = image != nullptr;
    if (hasIcon) {
        cellImage_ = kit::ImageView::create(kIconFrame);
        cellImage_->setImage(std::move(image));
        contentView()->addSubview(cellImage_);
    }
    cellTitle_ = addLabel(hasIcon ? kTitleFrame : kTitleWithoutIconFrame, kTitleFontSize, kTitleColor);
    cellTitle_->setText(title);

    nextImage_->setFrame({kArrowX, kRowArrowY, kArrowSize.width, kArrowSize.height});
    contentView()->addSubview(nextImage_);

    hotImage_ = kit::ImageView::create(kHotFrame);
    hotImage_->setImage(namedImage("hot.png"));
    // The hot mark is added fully transparent. It shows only when a caller raises its alpha
    // through hotImage().
    hotImage_->setAlpha(0);
    contentView()->addSubview(hotImage_);

    coinLabel_ = addLabel(kCoinFrame, kCoinFontSize, kit::Color::black());
    coinLabel_->setFont(kit::Font::named(kCoinFontName, kCoinFontSize));
    coinLabel_->setTextAlignment(kit::TextAlignment::Right);

    // The disc is added before the count label so the count draws on top of it. Both start hidden
    // until showCellMessageTip gets a positive count.
    messageTip_ = kit::ImageView::create(kMessageDiscFrame);
    messageTip_->setImage(namedImage("new@2x.png"));
    messageTip_->setHidden(true);
    contentView()->addSubview(messageTip_);
    messageLabel_ = addLabel(kMessageCountFrame, kMessageFontSize, kGainColor);
    messageLabel_->setTextAlignment(kit::TextAlignment::Center);
    messageLabel_->setHidden(true);

    // The rule starts at x 7 and its width subtracts those 7 points, so it ends at the screen's
    // right edge.
    layer_->setFrame({kRowRuleX, kRowRuleY, ScreenMetrics::screenWidth() - kRowRuleX, kRuleHeight});
    contentView()->addSubview(layer_);
}

void NewUserTableCell::initUserCenterHeadCell()
{
    setBackgroundColor(kHeadBackground);
    userIcon_ = kit::ImageView::create(kAvatarFrame);
    userIcon_->setImage(namedImage("touxiang.png"));
    contentView()->addSubview(userIcon_);

    erinnernLab_ = addLabel(kNameFrame, kNameFontSize, kGreyText);
    numberLabel_ = addLabel(kNumberFrame, kNumberFontSize, kGreyText);
    // Both lines start hidden because no value is shown. These calls must come after their labels
    // are made, since each show method returns at once on a null label.
    showUserNumber(kit::Value());
    beanWord_ = addLabel(kBeanWordFrame, kBeanFontSize, kTitleColor);
    beanWord_->setText(kBeanWord);
    userJdsLab_ = addLabel(kBalanceFrame, kBeanFontSize, kBeanColor);
    userJdsLab_->setFont(kit::Font::boldSystemFont(kBeanFontSize));
    showBeans(std::nullopt);

    nextImage_->setFrame({kArrowX, kHeadArrowY, kArrowSize.width, kArrowSize.height});
    contentView()->addSubview(nextImage_);
    // Unlike the ordinary row, the head's rule spans the full width from x 0.
    layer_->setFrame({0, kHeadRuleY, ScreenMetrics::screenWidth(), kRuleHeight});
    contentView()->addSubview(layer_);
}

void NewUserTableCell::showCellCoinDetails(std::optional<long long> number, AccountBadges::CoinType type)
{
    if (!coinLabel_)
        return;
    // The text is cleared before either early return, so a reused cell drops its previous value.
    // With no number, the colour also stays as it was.
    coinLabel_->setText("");
    if (!number)
        return;
    const bool gain = type == AccountBadges::CoinType::Gain;
    coinLabel_->setTextColor(gain ? kGainColor : kLossColor);
    // The colour is set even for zero, but zero shows no text. For example, 5 as Gain gives "+5"
    // in kGainColor, 5 as Loss gives "5" in kLossColor, and -3 as Loss gives "-3".
    if (*number == 0)
        return;
    coinLabel_->setText(std::string(gain ? "+" : "").append(std::to_string(*number)));
}

void NewUserTableCell::showCellMessageTip(int count)
{
    if (!messageLabel_)
        return;
    // A count of 3 shows the disc with "3". Zero or a negative count hides both views and leaves
    // the old text in the hidden label.
    const bool shown = count > 0;
    messageLabel_->setHidden(!shown);
    messageTip_->setHidden(!shown);
    if (shown)
        messageLabel_->setText(std::to_string(count));
}

void NewUserTableCell::showUserNumber(const kit::Value& code)
{
    if (!numberLabel_)
        return;
    const bool known = !IsEmply::isEmply(code);
    // The code's description is appended after kNumberFormatPrefix, so a numeric code 1234 reads
    // as the prefix followed by 1234.
    numberLabel_->setText(known ? kNumberFormatPrefix + code.description() : "");
    numberLabel_->setHidden(!known);
}

void NewUserTableCell::showBeans(std::optional<long long> beans)
{
    if (!userJdsLab_)
        return;
    // A balance of 0 is still a value: it shows "0" and unhides both labels. Only nullopt hides
    // them.
    userJdsLab_->setText(beans ? std::to_string(*beans) : "");
    userJdsLab_->setHidden(!beans);
    beanWord_->setHidden(!beans);
}
