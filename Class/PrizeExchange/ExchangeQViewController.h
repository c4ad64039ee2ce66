#pragma once

#include "LB_Utilities/CButton.h"
#include "LB_Utilities/HeadToolBar.h"
#include "LB_Utilities/MScrollVIew.h"
#include "LB_Utilities/MScrollVIewDelegate.h"
#include "LB_Utilities/UniversalTip.h"
#include "PrizeExchange/ExchangeChoiceGrid.h"
#include "PrizeExchange/ExchangePriceRequest.h"
#include "UI/AlertView.h"
#include "UI/TextField.h"
#include "UI/ViewController.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The form that turns beans into QQ coins credited to a QQ number: it asks
// the service for the bean price of one coin and the balance, offers 1, 10,
// 30 or 50 coins as a grid, takes the QQ number (5 to 11 digits, nothing
// else), checks it and the balance and hands the order to the confirmation
// (DidRewardView). After a paid order ("popview") it keeps the QQ number for
// the next visit and opens the exchange records. Until the service has told
// the price (a reply with flag 1) the form places no order: "立即兑换" asks
// for it again.
//
// The form observes "hidAllKeyBoard" and "popview" from viewDidLoad until it
// is destroyed. Main thread only.
class ExchangeQViewController : public kit::ViewController,
                                public kit::TextFieldDelegate,
                                public MScrollVIewDelegate,
                                public kit::AlertViewDelegate {
public:
    static constexpr const char* kTitle = "Q币兑换";
    static constexpr int kBackButtonTag = 1;
    static constexpr int kExchangeButtonTag = 2;
    static constexpr int kNotEnoughAlertTag = 1;
    static constexpr kit::Rect kEntryFrame{18, 130, 300, 15};
    static constexpr double kEntryFontSize = 14;
    static constexpr double kSideMargin = 7;
    static constexpr double kLineGap = 15;
    static constexpr double kButtonGap = 25;
    static constexpr double kButtonHeight = 40;
    static constexpr double kRulesGap = 10;
    static constexpr double kContentWidth = 306;
    static constexpr double kLineWidth = 313;
    static constexpr kit::Color kSeparatorColor = kit::Color::rgb(195, 197, 199);
    static constexpr kit::Color kCoinColor = kit::Color::rgb(239, 86, 104);

    static constexpr const char* kBadQQNumber = "请输入正确的QQ号码";
    static constexpr const char* kNotEnoughMessage = "报告金主，金豆不足，是否现在做任务赚取金豆？";

    static constexpr std::array<const char*, 4> kChooseArr{"Q币1个", "Q币10个", "Q币30个", "Q币50个"};
    static constexpr std::array<int, 4> kCoinCount{1, 10, 30, 50};

    static std::shared_ptr<ExchangeQViewController> create();
    ~ExchangeQViewController() override;

    void viewDidLoad() override;

    void requestToGoodsInfo();
    // The back button (tag 1) and "立即兑换" (tag 2).
    void onClickBackBtn(kit::Control& sender);
    void showNotEnough();
    // "popview": keeps the QQ number and opens the exchange records.
    void qDidPopView();
    // "hidAllKeyBoard".
    void hidKeyBoard();

    // What the form shows, for its tests and the tour.
    const std::shared_ptr<HeadToolBar>& headBar() const { return headBar_; }
    const std::shared_ptr<ExchangeChoiceGrid>& choiceGrid() const { return grid_; }
    const std::shared_ptr<kit::TextField>& QQText() const { return QQText_; }
    const std::shared_ptr<CButton>& chagreBtn() const { return chagreBtn_; }
    const std::shared_ptr<UniversalTip>& rulesPanel() const { return rules_; }
    // The price of one coin once the service told it.
    const std::optional<int>& perRmb() const { return perRmb_; }

    // The rules' five lines for the price (0 while unknown) and the balance.
    std::vector<std::string> rulesLines() const;

    bool textFieldShouldReturn(kit::TextField& field) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

private:
    std::shared_ptr<ExchangeQViewController> self();
    void observeNotifications();
    void addHeadBar();
    void addScrollView();
    void addEntryField();
    void loadUniversalTip();
    void pricesArrived(const AwardUI::Prices& prices);
    void exchange();
    void openExchangeRecords();

    std::shared_ptr<HeadToolBar> headBar_;
    std::shared_ptr<MScrollVIew> ms_;
    std::shared_ptr<ExchangeChoiceGrid> grid_;
    std::shared_ptr<kit::TextField> QQText_;
    std::shared_ptr<CButton> chagreBtn_;
    std::shared_ptr<UniversalTip> rules_;
    std::shared_ptr<ExchangePriceRequest> priceRequest_;
    std::optional<int> perRmb_;
};
