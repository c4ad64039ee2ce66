/*
 * Maps a reply of a known module and method to a Change through the kRules table, and turns a
 * delivery push into one. post() hands each Change to BeanBalance first, then publishes it as
 * kNotification, with the change packed in its user information under the four keys below.
 * changeOf() unpacks it on the listeners' side. Methods absent from the table, PayOrder among
 * them, tell nothing here.
 */
#include "Wire/MoneyMoved.h"

#include "Wire/ActivityUI.h"
#include "Wire/AwardUI.h"
#include "Wire/BeanBalance.h"
#include "Wire/MyCenterUI.h"
#include "Wire/QuenmoorUI.h"

#include <array>
#include <charconv>
#include <string>
#include <system_error>
#include <utility>

namespace {

// User-information keys of the notification; "Bean" here is unrelated to the body keys in kRules.
constexpr const char* kBalanceKey = "Bean";
constexpr const char* kBeansMovedKey = "BeansMoved";
constexpr const char* kOrdersChangedKey = "OrdersChanged";
constexpr const char* kRequestNumberKey = "RequestNumber";
// The payload key of the push that tells of a delivered order.
constexpr const char* kDeliveryPushKey = "fh";

// What a method's reply may tell.
enum class Tells {
    Balance,     // the balance under a key of the body
    BeansMoved,  // a write that earns or spends without telling the balance
};

struct Rule {
    std::string_view module;
    std::string_view method;
    Tells tells;
    // The body's key of the balance, for Tells::Balance.
    std::string_view balanceKey = {};
};

// Replies name the balance under different body keys: "Bean" for the prize list and the profile,
// "Residue" for the priced forms.
constexpr std::array kRules{
    Rule{AwardUI::kModule, AwardUI::kGetAwardListMethod, Tells::Balance, "Bean"},
    Rule{AwardUI::kModule, AwardUI::kGetAwardFullInfoByTypeMethod, Tells::Balance, "Residue"},
    Rule{MyCenterUI::kModule, MyCenterUI::kGetUserInfoMethod, Tells::Balance, "Bean"},
    Rule{MyCenterUI::kModule, MyCenterUI::kSetNickMethod, Tells::BeansMoved},
    Rule{MyCenterUI::kModule, MyCenterUI::kChangePicMethod, Tells::BeansMoved},
    Rule{ActivityUI::kModule, ActivityUI::kJoinScratchMethod, Tells::BeansMoved},
    Rule{ActivityUI::kModule, ActivityUI::kJoinYaoyaoMethod, Tells::BeansMoved},
    Rule{ActivityUI::kModule, ActivityUI::kJoinGuessGoldMethod, Tells::BeansMoved},
    Rule{ActivityUI::kModule, ActivityUI::kPostCommitMethod, Tells::BeansMoved},
    Rule{ActivityUI::kModule, ActivityUI::kGetShareRewardGoldMethod, Tells::BeansMoved},
    Rule{ActivityUI::kModule, ActivityUI::kPutShareRewardUpMethod, Tells::BeansMoved},
    Rule{QuenmoorUI::kModule, QuenmoorUI::kSetSignMethod, Tells::BeansMoved},
};

// A linear search; an unlisted pair gives nullptr, and readReply then tells nothing.
const Rule* ruleFor(std::string_view module, std::string_view method)
{
    for (const Rule& rule : kRules) {
        if (rule.module == module && rule.method == method)
            return &rule;
    }
    return nullptr;
}

// A balance is a whole number of beans, as a number or its digits.
std::optional<long long> balanceIn(const kit::Value& field)
{
    if (field.isNumber())
        return field.longLongValue();
    if (!field.isText())
        return std::nullopt;
    const std::string digits = field.stringValue();
    long long balance = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), balance);
    // from_chars must take the whole text. "1200" gives 1200 and "-5" gives -5. "12 ", "+5" or an
    // empty text gives nothing, and digits beyond the range of long long give nothing through
    // result_out_of_range.
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return std::nullopt;
    return balance;
}

}

std::optional<MoneyMoved::Change> MoneyMoved::readReply(std::string_view module, std::string_view method,
                                                        const ServiceReply& reply)
{
    const Rule* rule = ruleFor(module, method);
    if (!rule || !reply.isJson())
        return std::nullopt;
    switch (rule->tells) {
    case Tells::Balance: {
        // Only a refusal (flag 2) is skipped: a reply with any other flag still tells the balance
        // its body holds.
        if (reply.failed())
            return std::nullopt;
        const auto balance = balanceIn(reply.body()[rule->balanceKey]);
        if (!balance)
            return std::nullopt;
        return Change{.balance = balance};
    }
    case Tells::BeansMoved:
        // A write counts only when it succeeded (flag 1).
        if (!reply.succeeded())
            return std::nullopt;
        return Change{.balance = std::nullopt, .beansMoved = true, .ordersChanged = false};
    }
    return std::nullopt;
}

void MoneyMoved::noticePush(const kit::Value& payload)
{
    // Only the presence of "fh" matters, not its value.
    if (payload.isDictionary() && payload.contains(kDeliveryPushKey))
        post(Change{.balance = std::nullopt, .beansMoved = false, .ordersChanged = true});
}

void MoneyMoved::post(const Change& change)
{
    // The owner of the balance stores a balance told, or asks for one,
    // before anything that shows money hears of the move.
    BeanBalance::shared().take(change);
    // The balance key is written only when a balance was told, so changeOf leaves the balance
    // empty for a move without one.
    kit::Value info = kit::Value::dictionary();
    if (change.balance)
        info.set(kBalanceKey, *change.balance);
    info.set(kBeansMovedKey, kit::Value(change.beansMoved));
    info.set(kOrdersChangedKey, kit::Value(change.ordersChanged));
    // The request number travels as a long long and is cast back to unsigned in changeOf.
    info.set(kRequestNumberKey, kit::Value(static_cast<long long>(change.requestNumber)));
    kit::NotificationCenter::defaultCenter().post(kNotification, nullptr, std::move(info));
}

MoneyMoved::Change MoneyMoved::changeOf(const kit::Notification& notification)
{
    const kit::Value& info = notification.userInfo;
    Change change;
    if (const kit::Value balance = info[kBalanceKey]; balance.isNumber())
        change.balance = balance.longLongValue();
    change.beansMoved = info[kBeansMovedKey].boolValue();
    change.ordersChanged = info[kOrdersChangedKey].boolValue();
    change.requestNumber = static_cast<std::uint64_t>(info[kRequestNumberKey].longLongValue());
    return change;
}
