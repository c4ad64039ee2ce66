#pragma once

#include "Graphics/Color.h"
#include "UI/Button.h"
#include "UI/Control.h"
#include "UI/Label.h"
#include "UI/TableViewCell.h"
#include "UI/View.h"

#include <memory>
#include <string>

class RewardGoods;

// One row of the exchange records: the prize, where the order went (a QQ
// number, a phone number, a postal address or a payment account; gift codes
// and cards have no such line), the time, the order number and the order's
// state — waiting for delivery, or delivered with the delivery note, the
// gift code, or the card number and password. A delivered gift code, goods
// by post and a card offer copy buttons ("复制") that put the part after
// the status line's colon on the general pasteboard; a line without a colon
// is copied whole, and a full-width "：" counts as a colon. A row is as tall
// as what it shows: 132 points with two status lines (a delivered card),
// 101 with one status line under three text lines (a gift code, a card
// waiting for delivery), 115 with one under four, and without a status line
// or copy button (a delivered order without a note, an unknown state) it
// ends where that line would start.
class RewardListCell : public kit::TableViewCell {
public:
    static constexpr double kCardRowHeight = 132;
    static constexpr double kGiftCodeRowHeight = 101;
    static constexpr double kRowHeight = 115;
    // The first line: this prefix, then the prize's name.
    static constexpr const char* kPrizeNamePrefix = "奖品名称 : ";
    static constexpr int kFirstCopyTag = 1;
    static constexpr int kSecondCopyTag = 2;
    static constexpr kit::Color kTextColor = kit::Color::rgb(137, 142, 145);
    static constexpr kit::Color kStateColor = kit::Color::rgb(255, 170, 25);
    static constexpr kit::Color kDeliveredColor = kit::Color::rgb(112, 166, 35);
    static constexpr kit::Color kSeparatorColor = kit::Color::rgb(195, 197, 199);

    static std::shared_ptr<RewardListCell> create(std::string reuseIdentifier);
    RewardListCell(Token token, std::string reuseIdentifier);

    const std::shared_ptr<RewardGoods>& goods() const { return goods_; }
    void setGoods(std::shared_ptr<RewardGoods> goods) { goods_ = std::move(goods); }
    // Fills and lays out the row for its record.
    void initCellContent();
    double getCellHeight() const;
    // The height of the row of `goods`, before any cell is filled.
    static double heightFor(const RewardGoods& goods);

    // What a copy takes from a status line: the text between its first colon
    // and the next one (or the end), or the whole line when it has none.
    static std::string textToCopy(const std::string& line);

    void copyGoodsOrder(kit::Control& sender);
    void prepareForReuse() override;

    const std::shared_ptr<kit::Label>& firstLB() const { return firstLB_; }
    const std::shared_ptr<kit::Label>& secLB() const { return secLB_; }
    const std::shared_ptr<kit::Label>& thrLB() const { return thrLB_; }
    const std::shared_ptr<kit::Label>& fouLB() const { return fouLB_; }
    const std::shared_ptr<kit::Label>& state() const { return state_; }
    const std::shared_ptr<kit::Label>& state2() const { return state2_; }
    const std::shared_ptr<kit::Label>& haveVersandLab() const { return haveVersandLab_; }
    const std::shared_ptr<kit::Button>& toCopyBtn() const { return toCopyBtn_; }
    const std::shared_ptr<kit::Button>& toCopyBtn2() const { return toCopyBtn2_; }

private:
    void build();
    std::shared_ptr<kit::Label> loadWithLabel(const kit::Rect& frame);
    std::shared_ptr<kit::Label> loadWithStateLabel(const kit::Rect& frame);
    std::shared_ptr<kit::Label> loadWithHaveVersandLab(const kit::Rect& frame);
    std::shared_ptr<kit::Button> loadWithCopyButton(const kit::Rect& frame, int tag);
    void loadSeparatorLine();
    struct StatusLines;
    static StatusLines statusLinesOf(const RewardGoods& goods);
    void layOutTextLines();
    void layOutStatus();
    static void placeLine(const std::shared_ptr<kit::Label>& label, double y, const std::string& text);
    static void setStatusText(const std::shared_ptr<kit::Label>& label, const kit::Point& origin,
                              const std::string& text);

    double secLBHeight_ = 0;
    double height_ = 0;
    std::shared_ptr<kit::Label> firstLB_;
    std::shared_ptr<kit::Label> secLB_;
    std::shared_ptr<kit::Label> thrLB_;
    std::shared_ptr<kit::Label> fouLB_;
    std::shared_ptr<kit::Label> state_;
    std::shared_ptr<kit::Label> haveVersandLab_;
    std::shared_ptr<kit::Button> toCopyBtn_;
    std::shared_ptr<kit::Button> toCopyBtn2_;
    std::shared_ptr<RewardGoods> goods_;
    std::shared_ptr<kit::Label> state2_;
    std::shared_ptr<kit::View> separator_;
};
