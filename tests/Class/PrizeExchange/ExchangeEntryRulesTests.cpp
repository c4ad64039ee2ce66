/*
 * Table-driven checks of the pure entry rules that the exchange forms rely on. Each test walks a
 * list of inputs, each paired with the verdict the rule must give, and compares that verdict with
 * one static ExchangeEntryRules function. The failing input is streamed into the message, so a
 * broken row names itself. The rules under test are: eleven ASCII digits for a mobile number, five
 * to eleven digits for QQ and Tenpay, a dotted-domain address or a mobile number for Alipay, and
 * four yes/no facts reduced to at most one message for the delivery address.
 */
#include "PrizeExchange/ExchangeEntryRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// One input and whether the rule under test must accept it.
struct Entry {
    std::string text;
    bool good;
};

TEST(ExchangeEntryRulesTest, MobileNumbersAreElevenDigitsAndNothingElse)
{
    // The rows probe both length edges (ten and twelve digits), a leading space, a sign, a letter,
    // a trailing space and full-width digits. A rule that trims, parses the text as a number or
    // counts digits of other scripts would fail a row.
    for (const Entry& e : std::vector<Entry>{{"13800138000", true},
                                             {"00000000000", true},
                                             {"1380013800", false},
                                             {"138001380001", false},
                                             {" 1380013800", false},
                                             {"+1380013800", false},
                                             {"-1380013800", false},
                                             {"1380013800a", false},
                                             {"1380013800 ", false},
                                             {"１３８００１３８０００", false},
                                             {"99999999999", true},
                                             {"", false}}) {
        // The text is quoted in the failure message so that rows differing only by a leading or
        // trailing space can be told apart.
        EXPECT_EQ(ExchangeEntryRules::isMobileNumber(e.text), e.good) << '"' << e.text << '"';
    }
}

TEST(ExchangeEntryRulesTest, QQNumbersAndTenpayAccountsAreFiveToElevenDigits)
{
    // Five and eleven digits are the accepted bounds. The twenty-digit row overflows a 64-bit
    // integer, so a rule that converted the text to a number instead of checking its characters
    // could misjudge it.
    for (const Entry& e : std::vector<Entry>{{"12345", true},
                                             {"12345678901", true},
                                             {"1234", false},
                                             {"123456789012", false},
                                             {" 1234", false},
                                             {"+1234", false},
                                             {"12a45", false},
                                             {"99999999999999999999", false},
                                             {"", false}}) {
        EXPECT_EQ(ExchangeEntryRules::isQQNumber(e.text), e.good) << '"' << e.text << '"';
    }
}

TEST(ExchangeEntryRulesTest, AlipayAccountsAreAddressesWithADottedDomainOrMobileNumbers)
{
    // Non-ASCII local parts and domains pass. A domain without a dot, a doubled, leading or
    // trailing dot in either part, a space, a second at-sign, an empty local part and a plus tag
    // are all refused. A bare eleven-digit mobile number passes, but ten digits do not.
    for (const Entry& e : std::vector<Entry>{{"zhang.san@mail.example.cn", true},
                                             {"zhang_san-1@qq.com", true},
                                             {"张三@邮件.中国", true},
                                             {"13800138000", true},
                                             {"zhang.san@localhost", false},
                                             {"zhangsan@com", false},
                                             {"zhangsan", false},
                                             {"zhang..san@qq.com", false},
                                             {".zhang@qq.com", false},
                                             {"zhang.@qq.com", false},
                                             {"zhang@.qq.com", false},
                                             {"zhang@qq.com.", false},
                                             {"zhang@qq..com", false},
                                             {"zhang san@qq.com", false},
                                             {"zhang@qq@qq.com", false},
                                             {"@qq.com", false},
                                             {"zhang+tag@qq.com", false},
                                             {"1380013800", false},
                                             {"", false}}) {
        EXPECT_EQ(ExchangeEntryRules::isAlipayAccount(e.text), e.good) << '"' << e.text << '"';
    }
}

TEST(ExchangeEntryRulesTest, TheAddressFormsFourFactsGiveOneMessage)
{
    // Which of the four facts hold, and the single message expected, or nullopt when the form is
    // complete.
    struct Row {
        bool nameEmpty;
        bool areaEmpty;
        bool streetEmpty;
        bool mobileGood;
        std::optional<std::string> message;
    };
    // Exactly one failing fact gives that fact's own message. Two or more failing facts, in any
    // mix, give the shared message. For example, an empty name plus a bad mobile (the sixth row)
    // expects the shared message rather than the name prompt. All four fine gives nullopt.
    for (const Row& r : std::vector<Row>{{false, false, false, true, std::nullopt},
                                         {true, false, false, true, "请输入收货人姓名"},
                                         {false, true, false, true, "请选择收货地区"},
                                         {false, false, true, true, "请输入收货详细地址"},
                                         {false, false, false, false, "请输入正确的手机号"},
                                         {true, false, false, false, "请填写完整收货信息"},
                                         {true, true, false, true, "请填写完整收货信息"},
                                         {false, true, true, false, "请填写完整收货信息"},
                                         {true, true, true, true, "请填写完整收货信息"},
                                         {true, true, true, false, "请填写完整收货信息"}}) {
        // The designated initializers must follow the struct's declaration order. The four flags
        // streamed after it identify the failing row.
        EXPECT_EQ(ExchangeEntryRules::deliveryAddressProblem(
                      {.nameEmpty = r.nameEmpty, .areaEmpty = r.areaEmpty, .streetEmpty = r.streetEmpty,
                       .mobileGood = r.mobileGood}),
                  r.message)
            << r.nameEmpty << r.areaEmpty << r.streetEmpty << r.mobileGood;
    }
}

}
