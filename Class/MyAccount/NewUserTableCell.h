#pragma once

#include "Foundation/Value.h"
#include "Graphics/Color.h"
#include "Graphics/Image.h"
#include "MyAccount/AccountBadges.h"
#include "UI/TableViewCell.h"

#include <memory>
#include <optional>
#include <string>

namespace kit {
class ImageView;
class Label;
class View;
}

// The row cell of the account tab, in one of two layouts, which settings and
// about use too:
//
// - the head row (initUserCenterHeadCell, 100 points): the avatar, the
//   nickname or the invitation to complete the profile, "Marvik号:" with the
//   user's invitation code (showUserNumber), and "金豆" with the balance
//   (showBeans); either line stays hidden until there is a number to show;
// - an ordinary row (setCellViewByType, 55 points): an icon (none moves the
//   title to the left), the title, the arrow, and three badges: the coin
//   text (showCellCoinDetails), the "hot" mark, and the unread count on its
//   disc (showCellMessageTip).
//
// Both end in a hairline and the arrow. Main thread only.
class NewUserTableCell : public kit::TableViewCell {
public:
    static constexpr double kHeadRowHeight = 100;
    static constexpr double kRowHeight = 55;
    static constexpr kit::Color kHeadBackground = kit::Color::rgb(248, 248, 248);
    static constexpr kit::Color kSelectedBackground = kit::Color::rgb(230, 230, 230);
    static constexpr kit::Color kTitleColor = kit::Color::rgb(66, 68, 70);
    static constexpr kit::Color kGreyText = kit::Color::rgb(137, 142, 145);
    static constexpr kit::Color kGainColor = kit::Color::rgb(239, 86, 104);
    static constexpr kit::Color kLossColor = kit::Color::rgb(112, 166, 35);
    static constexpr kit::Color kBeanColor = kit::Color::rgb(255, 170, 25);
    static constexpr kit::Color kRuleColor = kit::Color::rgb(195, 197, 199);
    // Every caller lays an ordinary row out with this type.
    static constexpr int kOrdinaryRowType = 1;

    static std::shared_ptr<NewUserTableCell> create(std::string reuseIdentifier);
    NewUserTableCell(Token token, std::string reuseIdentifier);

    void setCellViewByType(int type, std::shared_ptr<const kit::Image> image, const std::string& title);
    void initUserCenterHeadCell();

    // Empties the coin text, then shows a number as the badge type says: a
    // gain as a red "+N", a loss as a green "N"; nothing, or 0, leaves it empty.
    void showCellCoinDetails(std::optional<long long> number, AccountBadges::CoinType type);
    // Shows the unread count on its disc; 0 or less hides both.
    void showCellMessageTip(int count);
    // The head row's "Marvik号:" line with `code`; hidden while there is no
    // code (nothing stored, null or empty).
    void showUserNumber(const kit::Value& code);
    // The head row's "金豆" and the balance; both hidden without one.
    void showBeans(std::optional<long long> beans);

    const std::shared_ptr<kit::ImageView>& hotImage() const { return hotImage_; }
    const std::shared_ptr<kit::Label>& coinLabel() const { return coinLabel_; }
    const std::shared_ptr<kit::Label>& messageLabel() const { return messageLabel_; }
    const std::shared_ptr<kit::ImageView>& messageTip() const { return messageTip_; }
    const std::shared_ptr<kit::Label>& erinnernLab() const { return erinnernLab_; }
    const std::shared_ptr<kit::Label>& userJdsLab() const { return userJdsLab_; }
    const std::shared_ptr<kit::ImageView>& userIcon() const { return userIcon_; }
    const std::shared_ptr<kit::Label>& cellTitle() const { return cellTitle_; }
    const std::shared_ptr<kit::Label>& numberLabel() const { return numberLabel_; }
    const std::shared_ptr<kit::Label>& beanWord() const { return beanWord_; }

private:
    void build();
    std::shared_ptr<kit::Label> addLabel(const kit::Rect& frame, double fontSize, kit::Color color);

    std::shared_ptr<kit::ImageView> nextImage_;
    std::shared_ptr<kit::View> layer_;
    std::shared_ptr<kit::ImageView> cellImage_;
    std::shared_ptr<kit::Label> cellTitle_;
    std::shared_ptr<kit::ImageView> hotImage_;
    std::shared_ptr<kit::Label> coinLabel_;
    std::shared_ptr<kit::ImageView> messageTip_;
    std::shared_ptr<kit::Label> messageLabel_;
    std::shared_ptr<kit::ImageView> userIcon_;
    std::shared_ptr<kit::Label> erinnernLab_;
    std::shared_ptr<kit::Label> numberLabel_;
    std::shared_ptr<kit::Label> beanWord_;
    std::shared_ptr<kit::Label> userJdsLab_;
};
