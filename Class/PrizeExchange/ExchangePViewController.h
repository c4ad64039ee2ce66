#pragma once

#include "PrizeExchange/ExchangeFormViewController.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The form that turns beans into phone credit (mode 1), an Alipay transfer
// (mode 2) or a Tenpay transfer (mode 3); the mode is fixed at creation and
// the prize tab sets isRecharge and rechargeType for the two account modes.
// It asks the service for the bean price of its four amounts and the
// balance, shows the amounts as a grid, one field for the number or account,
// "立即兑换" and the rules, checks the entry and the balance and hands the
// order to the confirmation (DidRewardView). After a paid order ("popview")
// it keeps the entry for the next visit and opens the exchange records.
//
// Entries are checked strictly: the phone number is 11 digits, a Tenpay
// account 5 to 11 digits, an Alipay account an e-mail address (with a dot in
// its domain) or 11 digits. Until the service has told the prices (a reply
// with flag 1) the form places no order: "立即兑换" asks for them again.
class ExchangePViewController : public ExchangeFormViewController {
public:
    enum class Mode { PhoneCredit = 1, Alipay = 2, Tenpay = 3 };

    static constexpr const char* kPhoneTitle = "话费兑换";
    static constexpr const char* kAlipay = "支付宝";
    static constexpr const char* kTenpay = "财付通";
    static constexpr int kExchangeButtonTag = 6;
    static constexpr kit::Rect kEntryFrame{18, 130, 300, 16};
    static constexpr kit::Color kPhoneColor = kit::Color::rgb(150, 122, 220);
    static constexpr kit::Color kAlipayColor = kit::Color::rgb(93, 156, 236);
    static constexpr kit::Color kTenpayColor = kit::Color::rgb(79, 192, 232);

    static constexpr const char* kBadPhoneNumber = "请输入正确的手机号码";
    static constexpr const char* kBadAlipayAccount = "请输入正确的支付宝账号";
    static constexpr const char* kBadTenpayAccount = "请输入正确的财付通号码";
    static constexpr const char* kNotEnoughTitle = "金豆余额不足";
    static constexpr const char* kNotEnoughMessage =
        "报告金主，您的金豆余额不足，可通过做任务、邀请好友、参与活动等方式赚取金豆";

    // The screen of mode `tag` (1, 2 or 3).
    static std::shared_ptr<ExchangePViewController> create(int tag);
    explicit ExchangePViewController(int tag);

    int type() const { return type_; }
    bool isRecharge() const { return isRecharge_; }
    void setIsRecharge(bool isRecharge) { isRecharge_ = isRecharge; }
    const std::string& rechargeType() const { return rechargeType_; }
    void setRechargeType(std::string word) { rechargeType_ = std::move(word); }

    void requestToCallsInfor() { requestPrices(); }
    // "popview": keeps the entry and opens the exchange records.
    using ExchangeFormViewController::didPopView;

    const std::shared_ptr<kit::TextField>& phoneText() const { return entry(); }
    // The four prices once the service told them.
    const std::optional<std::array<int, 4>>& prices() const { return prices_; }

    // The amounts of a mode: the button titles and the yuan.
    static std::array<std::string, 4> amountTitles(Mode mode);
    // What the confirmation says is exchanged ("兑换“%@”"): the phone mode's
    // titles; in the account modes, whose titles begin with the word 兑换
    // already, the amount alone ("20元"), so the word is not said twice.
    static std::string orderedAmount(Mode mode, std::size_t index);
    static std::array<int, 4> amountYuan(Mode mode);
    std::vector<std::string> rulesLines() const override;

private:
    Mode mode() const { return static_cast<Mode>(type_); }
    bool isKnownMode() const { return type_ >= 1 && type_ <= 3; }
    bool isAccountMode() const { return mode() == Mode::Alipay || mode() == Mode::Tenpay; }
    bool knowsAccountKind() const;
    std::optional<kit::Color> modeColor() const;
    std::optional<std::string> entryProblem(const std::string& entry) const;

    Look look() const override;
    void configureEntry(kit::TextField& entry) override;
    ServiceRequest priceRequest() const override;
    void keepPrices(const AwardUI::Prices& prices) override;
    void exchange() override;
    void keepEntry(const std::string& entry) override;
    bool scrollingClosesKeyboard() const override;

    int type_;
    bool isRecharge_ = false;
    std::string rechargeType_;
    std::optional<std::array<int, 4>> prices_;
};
