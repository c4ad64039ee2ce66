#pragma once

#include "PrizeExchange/ExchangeFormViewController.h"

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
class ExchangeQViewController : public ExchangeFormViewController {
public:
    static constexpr const char* kTitle = "Q币兑换";
    static constexpr int kExchangeButtonTag = 2;
    static constexpr kit::Rect kEntryFrame{18, 130, 300, 15};
    static constexpr kit::Color kCoinColor = kit::Color::rgb(239, 86, 104);

    static constexpr const char* kBadQQNumber = "请输入正确的QQ号码";
    static constexpr const char* kNotEnoughMessage = "报告金主，金豆不足，是否现在做任务赚取金豆？";

    static constexpr std::array<const char*, 4> kChooseArr{"Q币1个", "Q币10个", "Q币30个", "Q币50个"};
    static constexpr std::array<int, 4> kCoinCount{1, 10, 30, 50};

    static std::shared_ptr<ExchangeQViewController> create();

    void requestToGoodsInfo() { requestPrices(); }
    // "popview": keeps the QQ number and opens the exchange records.
    void qDidPopView() { didPopView(); }

    const std::shared_ptr<kit::TextField>& QQText() const { return entry(); }
    // The price of one coin once the service told it.
    const std::optional<int>& perRmb() const { return perRmb_; }

    std::vector<std::string> rulesLines() const override;

private:
    Look look() const override;
    void configureEntry(kit::TextField& entry) override;
    ServiceRequest priceRequest() const override;
    void keepPrices(const AwardUI::Prices& prices) override;
    void exchange() override;
    void keepEntry(const std::string& entry) override;

    std::optional<int> perRmb_;
};
