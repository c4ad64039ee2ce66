/*
 * Lays out one exchange-record row. Four text lines show the prize name, where the order went, the
 * time and the order number. Below them a status band holds up to two lines with copy buttons,
 * plus a delivered mark and a bottom separator. statusLinesOf decides the status content from the
 * record's status and type, and heightFor applies the same decision, so the table can size a row
 * without a cell. initCellContent lays out the text lines, then the status, then the separator at
 * the resulting height. Both copy buttons call copyGoodsOrder, which copies the text after the
 * first colon of the chosen status line.
 */
#include "PrizeExchange/RewardListCell.h"

#include "Device/Pasteboard.h"
#include "Graphics/Font.h"
#include "Graphics/Image.h"
#include "Presentation/ColorChangeTo.h"
#include "Presentation/ScreenMetrics.h"
#include "Presentation/StatusBar.h"
#include "PrizeExchange/RewardGoods.h"
#include "UI/Screen.h"
#include "Wire/AwardUI.h"

#include <array>

namespace {

using OrderType = AwardUI::OrderType;

constexpr double kTextX = 8;
constexpr double kTextWidthInset = 20;
constexpr double kFirstLineY = 12;
constexpr double kLineGap = 2;
// Not kTextFontSize: inside the cell's members that name would find the
// table cell's own text-label size instead.
constexpr double kLineFontSize = 11;
constexpr double kStateFontSize = 14;
constexpr double kStateWidth = 250;
constexpr kit::Point kStateOrigin{8, 85};
constexpr kit::Point kShortStateOrigin{8, 70};
constexpr kit::Point kSecondStateOrigin{8, 100};
constexpr kit::Rect kDeliveredFrame{280, 12, 40, 11};
constexpr double kCopyX = 242;
constexpr double kCopyWidth = 70;
constexpr double kCopyHeight = 25;
constexpr double kFirstCopyRise = 3;
constexpr double kSecondCopyRise = 2;
constexpr double kCopyFontSize = 14;
constexpr double kSeparatorHeight = 0.5;
constexpr kit::Color kCopyColor = kit::Color::rgb(255, 170, 25);
constexpr kit::Color kCopyTouchedColor = kit::Color::rgb(250, 195, 65);
constexpr const char* kCopiedImage = "icon_yes.png";

// Compares the raw integer type with an order type.
bool is(int type, OrderType orderType)
{
    return type == static_cast<int>(orderType);
}

// Gift codes and cards start their status at y 70 instead of 85.
bool hasShortStatus(int type)
{
    return is(type, OrderType::GiftCode) || is(type, OrderType::Card);
}

// The second text line of a record: where the order went.
std::string destinationLine(const RewardGoods& goods)
{
    // A type outside the listed cases leaves the switch and gets an empty line, as gift codes and
    // cards do, which hides the second text line.
    switch (static_cast<OrderType>(goods.goodsType())) {
    case OrderType::QQCoins:
        return "充值QQ号 : " + goods.goodsQQ();
    case OrderType::PhoneCredit:
        return "充值手机号 : " + goods.goodsPhone();
    case OrderType::PostedGoods:
        return "邮寄地址 : " + goods.goodsAddress();
    case OrderType::AlipayTransfer:
        return "支付宝号 : " + goods.goodsUserAccount();
    case OrderType::TenpayTransfer:
        return "财付通号 : " + goods.goodsUserAccount();
    case OrderType::GiftCode:
    case OrderType::Card:
        break;
    }
    return {};
}

}

std::shared_ptr<RewardListCell> RewardListCell::create(std::string reuseIdentifier)
{
    auto cell = std::make_shared<RewardListCell>(Token{}, std::move(reuseIdentifier));
    cell->build();
    return cell;
}

RewardListCell::RewardListCell(Token token, std::string reuseIdentifier)
    : kit::TableViewCell(token, std::move(reuseIdentifier))
{
}

// What the status band of a record shows: its lines (empty when not shown)
// and which of them offer a copy button.
struct RewardListCell::StatusLines {
    std::string first;
    std::string second;
    bool copiesFirst = false;
    bool copiesSecond = false;
};

RewardListCell::StatusLines RewardListCell::statusLinesOf(const RewardGoods& goods)
{
    const int type = goods.goodsType();
    StatusLines lines;
    // A waiting order shows only the waiting line and offers no copy button.
    if (goods.goodsStatus() == RewardGoods::kWaiting) {
        lines.first = "状态:等待发货";
        return lines;
    }
    // Any status other than waiting or delivered leaves the band empty.
    if (goods.goodsStatus() != RewardGoods::kDelivered)
        return lines;
    if (is(type, OrderType::GiftCode)) {
        lines.first = "礼包:" + goods.goodsCode();
    } else if (is(type, OrderType::Card)) {
        lines.first = "卡号:" + goods.goodsCard();
        lines.second = "密码:" + goods.goodsCode();
        lines.copiesSecond = true;
    } else {
        // Other delivered types show the reply's "Ps" text.
        lines.first = goods.goodsPs();
    }
    // Gift codes, posted goods and cards can copy their first line. For posted goods that line is
    // "Ps", which copyGoodsOrder reports as the express number.
    lines.copiesFirst =
        is(type, OrderType::GiftCode) || is(type, OrderType::PostedGoods) || is(type, OrderType::Card);
    return lines;
}

double RewardListCell::heightFor(const RewardGoods& goods)
{
    const StatusLines lines = statusLinesOf(goods);
    // Only a delivered card fills the second line, so only it gets kCardRowHeight.
    if (!lines.second.empty() || lines.copiesSecond)
        return kCardRowHeight;
    const bool shortLayout = hasShortStatus(goods.goodsType());
    // A waiting order, or a delivered non-card order, gets the full row height; gift codes and
    // cards get the shorter gift-code height.
    if (!lines.first.empty() || lines.copiesFirst)
        return shortLayout ? kGiftCodeRowHeight : kRowHeight;
    // With an empty band, the row ends where the status line would have started: 70 for gift codes
    // and cards, 85 otherwise.
    return (shortLayout ? kShortStateOrigin : kStateOrigin).y;
}

double RewardListCell::getCellHeight() const
{
    // Without a record, the cell reports the default row height.
    return goods_ ? heightFor(*goods_) : kRowHeight;
}

std::string RewardListCell::textToCopy(const std::string& line)
{
    // Both the ASCII colon and the full-width colon are accepted, since the lines mix them.
    static constexpr std::array<std::string_view, 2> kColons = {":", "："};
    const auto findColon = [&](std::size_t from) {
        std::size_t best = std::string::npos;
        std::size_t length = 0;
        for (const std::string_view colon : kColons) {
            const std::size_t at = line.find(colon, from);
            // npos is the largest size_t, so any match beats it, and the earlier of the two colons
            // wins. length is the byte length of the colon that matched.
            if (at < best) {
                best = at;
                length = colon.size();
            }
        }
        return std::pair{best, length};
    };
    const auto [first, firstLength] = findColon(0);
    // A line with no colon is copied whole.
    if (first == std::string::npos)
        return line;
    const std::size_t start = first + firstLength;
    const auto [next, nextLength] = findColon(start);
    // Example: "卡号:1234" copies "1234". "a:b:c" copies "b", stopping at the second colon.
    return line.substr(start, next == std::string::npos ? std::string::npos : next - start);
}

// --- Building -------------------------------------------------------------------------------

std::shared_ptr<kit::Label> RewardListCell::loadWithLabel(const kit::Rect& frame)
{
    auto label = kit::Label::create(frame);
    label->setBackgroundColor(kit::Color::clear());
    label->setFont(kit::Font::systemFont(kLineFontSize));
    label->setTextColor(kTextColor);
    label->setNumberOfLines(1);
    // Labels are added to the cell view itself, not to contentView().
    addSubview(label);
    return label;
}

std::shared_ptr<kit::Label> RewardListCell::loadWithStateLabel(const kit::Rect& frame)
{
    auto label = kit::Label::create(frame);
    label->setBackgroundColor(kit::Color::clear());
    label->setFont(kit::Font::systemFont(kStateFontSize));
    label->setTextColor(kStateColor);
    addSubview(label);
    return label;
}

std::shared_ptr<kit::Label> RewardListCell::loadWithHaveVersandLab(const kit::Rect& frame)
{
    auto label = kit::Label::create(frame);
    label->setBackgroundColor(kit::Color::clear());
    label->setFont(kit::Font::systemFont(kLineFontSize));
    label->setTextColor(kDeliveredColor);
    label->setText("已发货");
    // Hidden until layOutStatus sees a delivered record.
    label->setHidden(true);
    addSubview(label);
    return label;
}

std::shared_ptr<kit::Button> RewardListCell::loadWithCopyButton(const kit::Rect& frame, int tag)
{
    auto button = kit::Button::create(frame);
    button->setTitle("复制", kit::ControlState::Normal);
    button->titleLabel()->setFont(kit::Font::systemFont(kCopyFontSize));
    button->setBackgroundImage(ColorChangeTo::createImageWithColor(kCopyColor), kit::ControlState::Normal);
    button->setBackgroundImage(ColorChangeTo::createImageWithColor(kCopyTouchedColor), kit::ControlState::Highlighted);
    // The tag is how copyGoodsOrder tells the two buttons apart.
    button->setTag(tag);
    button->setHidden(true);
    addSubview(button);
    return button;
}

void RewardListCell::loadSeparatorLine()
{
    separator_ = kit::View::create({0, 0, ScreenMetrics::screenWidth(), kSeparatorHeight});
    separator_->setBackgroundColor(kSeparatorColor);
    addSubview(separator_);
}

void RewardListCell::build()
{
    setBackgroundColor(kit::Color::clear());
    setSelectionStyle(kit::TableViewCellSelectionStyle::None);
    const double width = ScreenMetrics::screenWidth() - kTextWidthInset;
    // Each text line is built with height 0 and a width of the screen less 20. placeLine later
    // sets the height from the text.
    firstLB_ = loadWithLabel({kTextX, kFirstLineY, width, 0});
    secLB_ = loadWithLabel({kTextX, 0, width, 0});
    thrLB_ = loadWithLabel({kTextX, 0, width, 0});
    fouLB_ = loadWithLabel({kTextX, 0, width, 0});
    state_ = loadWithStateLabel({kStateOrigin.x, kStateOrigin.y, kStateWidth, 0});
    state2_ = loadWithStateLabel({kSecondStateOrigin.x, kSecondStateOrigin.y, kStateWidth, 0});
    haveVersandLab_ = loadWithHaveVersandLab(kDeliveredFrame);
    toCopyBtn_ = loadWithCopyButton({kCopyX, 0, kCopyWidth, kCopyHeight}, kFirstCopyTag);
    toCopyBtn2_ = loadWithCopyButton({kCopyX, 0, kCopyWidth, kCopyHeight}, kSecondCopyTag);
    // shared_from_this needs the cell to be owned by a shared_ptr already. This is why build runs
    // from create after make_shared and not from the constructor.
    const auto me = std::static_pointer_cast<RewardListCell>(shared_from_this());
    for (const auto& button : {toCopyBtn_, toCopyBtn2_}) {
        button->addTarget(me, "copyGoodsOrder", &RewardListCell::copyGoodsOrder, kit::ControlEvents::TouchUpInside);
    }
    loadSeparatorLine();
}

void RewardListCell::prepareForReuse()
{
    // A reused cell with no new record makes initCellContent return early and getCellHeight return
    // kRowHeight.
    goods_.reset();
}

// --- Filling ----------------------------------------------------------------------------------

void RewardListCell::placeLine(const std::shared_ptr<kit::Label>& label, double y, const std::string& text)
{
    label->setText(text);
    // The width is saved before sizeToFit and restored after it, so only the height follows the
    // text.
    const double width = label->frame().size.width;
    label->sizeToFit();
    label->setFrame({kTextX, y, width, label->frame().size.height});
}

void RewardListCell::layOutTextLines()
{
    placeLine(firstLB_, kFirstLineY, kPrizeNamePrefix + goods_->goodsName());
    double below = firstLB_->frame().maxY() + kLineGap;
    const std::string destination = destinationLine(*goods_);
    // With no destination, the second line hides and its heights are 0, so the time line moves up
    // to follow the name.
    secLB_->setHidden(destination.empty());
    if (destination.empty()) {
        height_ = 0;
        secLBHeight_ = 0;
    } else {
        placeLine(secLB_, below, destination);
        height_ = secLB_->frame().size.height;
        // secLBHeight_ includes the gap below the line; height_ is the line alone.
        secLBHeight_ = height_ + kLineGap;
        below += secLBHeight_;
    }
    placeLine(thrLB_, below, "兑换时间 : " + goods_->goodsTime());
    placeLine(fouLB_, thrLB_->frame().maxY() + kLineGap, "兑换单号 : " + std::to_string(goods_->goodsOrder()));
}

void RewardListCell::setStatusText(const std::shared_ptr<kit::Label>& label, const kit::Point& origin,
                                   const std::string& text)
{
    label->setText(text);
    double height = 0;
    // Empty text skips sizeToFit and gets height 0.
    if (!text.empty()) {
        label->sizeToFit();
        height = label->frame().size.height;
    }
    label->setFrame({origin.x, origin.y, kStateWidth, height});
}

void RewardListCell::layOutStatus()
{
    const int type = goods_->goodsType();
    const bool delivered = goods_->goodsStatus() == RewardGoods::kDelivered;
    const StatusLines lines = statusLinesOf(*goods_);
    // The status lines sit at fixed origins, whatever height the text lines above took.
    setStatusText(state_, hasShortStatus(type) ? kShortStateOrigin : kStateOrigin, lines.first);
    setStatusText(state2_, kSecondStateOrigin, lines.second);
    // The second status line is visible only for cards; before delivery its text is empty and its
    // height 0.
    state2_->setHidden(!is(type, OrderType::Card));

    haveVersandLab_->setHidden(!delivered);
    toCopyBtn_->setHidden(!lines.copiesFirst);
    toCopyBtn2_->setHidden(!lines.copiesSecond);
    // Each button is placed just above its status line, 3 and 2 points up, even while hidden, so
    // it is already in place when shown.
    toCopyBtn_->setFrame({kCopyX, state_->frame().origin.y - kFirstCopyRise, kCopyWidth, kCopyHeight});
    toCopyBtn2_->setFrame({kCopyX, state2_->frame().origin.y - kSecondCopyRise, kCopyWidth, kCopyHeight});
}

void RewardListCell::initCellContent()
{
    if (!goods_)
        return;
    layOutTextLines();
    layOutStatus();
    // The separator sits on the bottom edge of the height heightFor gives, the same rule the table
    // uses for the row height.
    separator_->setFrame({0, getCellHeight() - kSeparatorHeight, ScreenMetrics::screenWidth(), kSeparatorHeight});
}

// --- Copying ----------------------------------------------------------------------------------

void RewardListCell::copyGoodsOrder(kit::Control& sender)
{
    if (!goods_)
        return;
    const int type = goods_->goodsType();
    // Only a card offers the second button; every other type copies the first status line.
    const bool secondLine = is(type, OrderType::Card) && sender.tag() == kSecondCopyTag;
    const auto& source = secondLine ? state2_ : state_;
    // The copy is taken from the label's shown text, cut after its first colon.
    kit::Pasteboard::generalPasteboard().setString(textToCopy(source->text()));

    std::string told;
    if (is(type, OrderType::Card)) {
        told = secondLine ? "密码复制成功" : "卡号复制成功";
    } else if (is(type, OrderType::PostedGoods)) {
        told = "快递号复制成功";
    } else if (is(type, OrderType::GiftCode)) {
        told = "礼包复制成功";
    }
    // Types with no copy message show no tip.
    if (!told.empty()) {
        StatusBar::showTipMessageWithStatus(told, kit::Image::named(kCopiedImage, kit::Screen::main().scale()));
    }
}
