#pragma once

#include "Presentation/CButton.h"
#include "Presentation/HeadToolBar.h"
#include "Presentation/LoadingClaim.h"
#include "Presentation/MScrollVIew.h"
#include "Presentation/MScrollVIewDelegate.h"
#include "Presentation/UniversalTip.h"
#include "PrizeExchange/ExchangeChoiceGrid.h"
#include "PrizeExchange/ExchangePriceRequest.h"
#include "UI/AlertView.h"
#include "UI/TextField.h"
#include "UI/ViewController.h"
#include "Wire/ServiceRequest.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

// What the exchange forms of money (phone credit and the transfers, QQ
// coins) have in common: the top bar with the balance and "返回", a scroll
// view holding a grid of four amounts, one entry field, "立即兑换" and the
// rules panel; the price request, sent on the loop's next turn once the
// screen is built and again by "立即兑换" while no price is known; the
// low-balance alert whose "赚金豆" goes to the task hall; and, after a paid
// order ("popview"), the entry kept for the next visit and the exchange
// records opened. A form says what differs: its title, amounts, entry, price
// request, rules and order. While an earlier order is in doubt, "立即兑换"
// asks about it instead (OrderPayment::settlePending), showing the loading
// animation until the user has been told its outcome; the next tap orders.
//
// The form observes "hidAllKeyBoard" and "popview" from viewDidLoad until it
// is destroyed. Leaving the navigation controller ends its price request: a
// late reply or time-out shows nothing. Main thread only.
class ExchangeFormViewController : public kit::ViewController,
                                   public kit::TextFieldDelegate,
                                   public MScrollVIewDelegate,
                                   public kit::AlertViewDelegate {
public:
    static constexpr int kBackButtonTag = 1;
    static constexpr int kNotEnoughAlertTag = 1;
    static constexpr double kEntryFontSize = 14;
    static constexpr double kSideMargin = 7;
    static constexpr double kLineGap = 15;
    static constexpr double kButtonGap = 25;
    static constexpr double kButtonHeight = 40;
    static constexpr double kRulesGap = 10;
    static constexpr double kContentWidth = 306;
    static constexpr double kLineWidth = 313;
    static constexpr kit::Color kSeparatorColor = kit::Color::rgb(195, 197, 199);

    ~ExchangeFormViewController() override;

    void viewDidLoad() override;
    void willMoveToParentViewController(const std::shared_ptr<kit::ViewController>& parent) override;

    // The back button (tag 1) and "立即兑换" (the form's exchange tag).
    void onClickBackBtn(kit::Control& sender);
    // "hidAllKeyBoard".
    void hidKeyBoard();

    // What the form shows, for its tests and the tour.
    const std::shared_ptr<HeadToolBar>& headBar() const { return headBar_; }
    const std::shared_ptr<ExchangeChoiceGrid>& choiceGrid() const { return grid_; }
    const std::shared_ptr<CButton>& chagreBtn() const { return chagreBtn_; }
    const std::shared_ptr<UniversalTip>& rulesPanel() const { return rules_; }

    // The rules' five lines for what is known of the prices and the balance.
    virtual std::vector<std::string> rulesLines() const = 0;

    bool textFieldShouldReturn(kit::TextField& field) override;
    void scrollViewDidScroll(kit::ScrollView& scrollView) override;
    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

protected:
    // What a form shows around its entry.
    struct Look {
        std::string title;
        std::array<std::string, 4> amountTitles;
        kit::Color amountColor;
        kit::Rect entryFrame;
        int exchangeButtonTag = 0;
    };

    virtual Look look() const = 0;
    // Sets the entry's placeholder, keyboard and the stored entry.
    virtual void configureEntry(kit::TextField& entry) = 0;
    virtual ServiceRequest priceRequest() const = 0;
    virtual void keepPrices(const AwardUI::Prices& prices) = 0;
    // "立即兑换": checks and hands the order to the confirmation.
    virtual void exchange() = 0;
    // After a paid order: stores the entry for the next visit.
    virtual void keepEntry(const std::string& entry) = 0;
    // Whether scrolling closes the keyboard (the number pads have no Done key).
    virtual bool scrollingClosesKeyboard() const { return true; }

    const std::shared_ptr<kit::TextField>& entry() const { return entry_; }
    // Asks for the prices.
    void requestPrices();
    // "立即兑换" before the prices are known: asks for them again, showing
    // the loading animation, unless a request is under way.
    void askPricesAgain();
    void showNotEnough(const std::string& title, const std::string& message);
    // "popview": keeps the entry and opens the exchange records.
    void didPopView();

private:
    std::shared_ptr<ExchangeFormViewController> self();
    void observeNotifications();
    void addHeadBar(const Look& look);
    void addScrollView();
    void addEntryField(const Look& look);
    void addExchangeButton(const Look& look);
    void loadUniversalTip();
    void pricesArrived(const AwardUI::Prices& prices);
    // True while an earlier order in doubt is being asked about.
    bool settlingEarlierOrder();
    void openExchangeRecords();

    std::shared_ptr<HeadToolBar> headBar_;
    std::shared_ptr<MScrollVIew> ms_;
    std::shared_ptr<ExchangeChoiceGrid> grid_;
    std::shared_ptr<kit::TextField> entry_;
    std::shared_ptr<CButton> chagreBtn_;
    std::shared_ptr<UniversalTip> rules_;
    std::shared_ptr<ExchangePriceRequest> priceRequest_;
    bool settling_ = false;
    // The loading animation while an earlier order is asked about.
    LoadingClaim settleLoading_;
};
