#pragma once

#include "MyAccount/UserLog.h"
#include "UI/Animated.h"
#include "UI/Label.h"
#include "UI/TableViewCell.h"
#include "UI/View.h"

#include <memory>
#include <string>

// One row of the income and expense log: the entry's message in dark grey,
// wrapped over as many lines as it needs, the signed amount at the right
// edge (red for income, green for spending, black for an amount without a
// sign), the time text in light grey under the message, and a hairline
// under the whole row, the only division between rows. The cell shows only
// the entry it was last given: a reused cell takes the colour of its own
// entry, never the one it showed before.
//
// The lists fill a cell (setUserlog(), then initIncomeCell()) for every
// row they show; heightFor() gives a row's height from its entry alone,
// measured as the filled cell's labels measure it, so asking for heights
// builds no cell. Main thread only.
class IncomeCell : public kit::TableViewCell {
public:
    static constexpr double kMarginPoints = 7;
    static constexpr double kMessageTopPoints = 10;
    static constexpr double kMessageWidthInsetPoints = 60;
    static constexpr double kAmountTopPoints = 20;
    static constexpr double kTimeGapPoints = 5;
    static constexpr double kRuleGapPoints = 9;
    static constexpr double kRuleHeightPoints = 0.5;
    static constexpr double kBottomPoints = 10;
    static constexpr double kMessageFontSize = 14;
    static constexpr double kAmountFontSize = 16;
    static constexpr double kTimeFontSize = 11;
    static constexpr kit::Color kMessageColor = kit::Color::rgb(66, 68, 70);
    static constexpr kit::Color kTimeColor = kit::Color::rgb(160, 160, 160);
    static constexpr kit::Color kRuleColor = kit::Color::rgb(200, 200, 200);
    static constexpr kit::Color kIncomeColor = kit::Color::rgb(239, 86, 104);
    static constexpr kit::Color kSpendingColor = kit::Color::rgb(112, 166, 35);
    static constexpr kit::Color kUnsignedColor = kit::Color::black();

    static std::shared_ptr<IncomeCell> create(const std::string& reuseIdentifier);

    IncomeCell(Token token, std::string reuseIdentifier);

    const UserLog& userlog() const { return userlog_; }
    void setUserlog(UserLog userlog) { userlog_ = std::move(userlog); }

    // Fills the views from userlog() and lays them out.
    void initIncomeCell();
    // The bottom of the time text + kBottomPoints, for the entry last filled.
    double getIncomeCellHeight() const;
    // getIncomeCellHeight() of a cell filled with `userlog`.
    static double heightFor(const UserLog& userlog);

    void setSelected(bool selected, kit::Animated animated = kit::Animated::No) override;

    const std::shared_ptr<kit::Label>& commentLab() const { return commentLab_; }
    const std::shared_ptr<kit::Label>& beanValue() const { return beanValue_; }
    const std::shared_ptr<kit::Label>& timeLab() const { return timeLab_; }
    const std::shared_ptr<kit::View>& separentLabel() const { return separentLabel_; }

private:
    void colourAmount();
    void placeMessage();
    void placeAmount();
    void placeTime();
    void placeRule();

    UserLog userlog_;
    std::shared_ptr<kit::Label> commentLab_;
    std::shared_ptr<kit::Label> beanValue_;
    std::shared_ptr<kit::Label> timeLab_;
    std::shared_ptr<kit::View> separentLabel_;
};
