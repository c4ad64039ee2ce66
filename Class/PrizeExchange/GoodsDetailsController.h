#pragma once

#include "LB_Utilities/TimeoutRetry.h"
#include "Presentation/LoadingClaim.h"
#include "Presentation/ScreenRequests.h"
#include "UI/AlertView.h"
#include "UI/Button.h"
#include "UI/Control.h"
#include "UI/Label.h"
#include "UI/ViewController.h"
#include "Wire/AwardUI.h"

#include <memory>
#include <optional>
#include <string>

class CButton;
class GoodsModel;
class HeadToolBar;
class MScrollVIew;

// One prize's detail "礼品详情": its picture, title, a line with the stock and
// the limit per person, its price, the exchange button "立即兑换" and its
// description. The prize tab opens it in two ways: from the list with the
// prize in hand (setGoodsModel), or from a push naming a prize (setIsPush,
// then requestToGoodsDetailedInfo), which loads the prize by id; the two
// ways show different fields of the model for the title, the limit and the
// description.
//
// The exchange button first asks the service whether this user may take one
// more (GetLimit) and then decides by the answer, the stored balance and
// the stock (decideAfterLimitCheck): a toast, the low-balance alert (whose
// "赚金豆" returns to the task hall through "goBackToMarvik"), the
// delivery-address form for goods by post, or the order confirmation. The
// button takes no touch from the tap until the answer — or a time-out of
// it — has been handled. While an earlier order is in doubt the button asks
// about that order instead (OrderPayment::settlePending), with the loading
// animation and taking no touch until the user has been told its outcome.
// After a paid order ("popview") the records screen is pushed on top, in the
// mode that returns to the root.
//
// Lives from its push until it is popped; a reply that arrives after the pop
// shows nothing, opens nothing and stops no other screen's loading
// animation, and the pop stops the page's own. Observes "popview" from its load
// until it is destroyed. Main thread only.
class GoodsDetailsController : public kit::ViewController, public kit::AlertViewDelegate {
public:
    static constexpr const char* kTitle = "礼品详情";
    static constexpr const char* kExchangeTitle = "立即兑换";
    static constexpr int kBackButtonTag = 1;
    static constexpr int kExchangeButtonTag = 6;
    static constexpr const char* kLowBalanceTitle = "金豆余额不足";
    static constexpr const char* kLowBalanceMessage =
        "报告金主，您的金豆余额不足，可通过做任务、邀请好友、参与活动等方式赚取金豆";
    static constexpr const char* kEarnBeansTitle = "赚金豆";

    // What the exchange button leads to once the limit check has answered.
    enum class LimitDecision {
        Nothing,
        LowBalance,
        AddressForm,
        Confirmation,
        OutOfStockToast,
        LimitToast,
        UnknownPrizeToast,
    };
    static LimitDecision decideAfterLimitCheck(const std::optional<std::string>& info, long long balance,
                                               const GoodsModel& goods);

    static std::shared_ptr<GoodsDetailsController> create();
    ~GoodsDetailsController() override;

    const std::shared_ptr<GoodsModel>& goodsModel() const { return goodsModel_; }
    void setGoodsModel(std::shared_ptr<GoodsModel> goods) { goodsModel_ = std::move(goods); }
    bool isPush() const { return isPush_; }
    void setIsPush(bool isPush) { isPush_ = isPush; }

    void viewDidLoad() override;
    // Popped: the page's requests end with it.
    void willMoveToParentViewController(const std::shared_ptr<kit::ViewController>& parent) override;

    // Loads prize `awardId` and fills the page with it.
    void requestToGoodsDetailedInfo(int awardId);

    // What the page shows; nullptr before it is filled.
    const std::shared_ptr<HeadToolBar>& headBar() const { return headBar_; }
    const std::shared_ptr<CButton>& exchangeButton() const { return exchangeButton_; }
    const std::shared_ptr<kit::Label>& stockLabel() const { return stockLabel_; }

    // The stock line: "库存:%d" and seven blanks, or "库存充足" and eight, then
    // "限兑:无限制" or "每人限兑%d个".
    static std::string stockLine(int stock, int limit);

    void alertViewClickedButtonAtIndex(kit::AlertView& alert, int buttonIndex) override;

private:
    std::shared_ptr<GoodsDetailsController> self();
    void initViewContent(const std::shared_ptr<GoodsModel>& goods);
    std::shared_ptr<kit::Label> loadWithGoodsInfo(const kit::Rect& frame, const std::string& text, double fontSize,
                                                  kit::Color textColor);
    void detailReplied(int awardId, const std::optional<kit::Value>& body);
    void onClickExchangeBtn(kit::Control& sender);
    void limitAnswered(const AwardUI::LimitAnswer& answer);
    void limitTimedOut();
    // Asks about an earlier order in doubt; false when there is none.
    bool settleEarlierOrder();
    void earlierOrderSettled();
    void openConfirmation();
    void showNotEnough();
    void pop2View();
    void onClickBackBtn(kit::Control& sender);
    // The delivery-address form for goods by post, made for the push.
    static std::shared_ptr<kit::ViewController> addressFormFor(const std::shared_ptr<GoodsModel>& goods);

    std::shared_ptr<GoodsModel> goodsModel_;
    bool isPush_ = false;
    TimeoutRetry detailTimeouts_;
    bool limitCheckUnderWay_ = false;
    bool settlingEarlierOrder_ = false;
    ScreenRequests requests_;
    // Each shows the loading animation while its own request waits: the
    // prize loaded by id, the limit check, the earlier order's settling.
    LoadingClaim detailLoading_;
    LoadingClaim limitLoading_;
    LoadingClaim settleLoading_;
    std::shared_ptr<HeadToolBar> headBar_;
    std::shared_ptr<MScrollVIew> ms_;
    std::shared_ptr<CButton> exchangeButton_;
    std::shared_ptr<kit::Label> stockLabel_;
};
