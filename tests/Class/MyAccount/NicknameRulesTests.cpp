/*
 * Checks the nickname rules as plain functions: the weight that counts each Chinese character as
 * two, the ordered checks that give one verdict per name, the set of refused characters, and the
 * toasts for the claim button and for refusals from the service. Each table test wraps its row in
 * SCOPED_TRACE so that a failure names the input that caused it.
 */
#include "MyAccount/NicknameRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Verdict = NicknameRules::Verdict;

TEST(NicknameRulesTest, TheWeightCountsChineseAsTwoWhateverTheLowByte)
{
    struct Row {
        std::string name;
        int weight;
    };
    // ASCII and "é" weigh one each and every Chinese character weighs two, so three Chinese
    // characters reach the same 6 as "abcdef". Spaces also count, so "   " weighs 3, and "a"
    // followed by an emoji weighs 5.
    const std::vector<Row> rows = {
        {"abcdef", 6},  {"小明明", 6}, {"一二三", 6}, {"开一下", 6}, {"é", 1},
        {"a\U0001F600", 5}, {"", 0},  {"   ", 3},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(NicknameRules::weight(row.name), row.weight);
    }
}

TEST(NicknameRulesTest, TheRulesRunInTheirOrderAndTheFirstBrokenOneSpeaks)
{
    struct Row {
        std::string name;
        Verdict verdict;
    };
    // The allowed weight runs from 6 to 12, so "abcdefghijklm" at 13 is TooLong and seven Chinese
    // characters at 14 are too. The length check runs before the character check, which is why
    // "a!" and "   " are TooShort rather than BadCharacter. The digits-only check runs before the
    // character check too, so " 123456" and "-123456" come out as DigitsOnly.
    const std::vector<Row> rows = {
        {"abcde", Verdict::TooShort},
        {"abcdef", Verdict::Ready},
        {"abcdefghijkl", Verdict::Ready},
        {"abcdefghijklm", Verdict::TooLong},
        {"一二三", Verdict::Ready},
        {"小明", Verdict::TooShort},
        {"小明明明明明明", Verdict::TooLong},
        {"123456", Verdict::DigitsOnly},
        {"-123456", Verdict::DigitsOnly},
        {" 123456", Verdict::DigitsOnly},
        {"123abc", Verdict::Ready},
        {"abc def", Verdict::BadCharacter},
        {"abc_def", Verdict::BadCharacter},
        {"abc-def", Verdict::Ready},
        {"abc:def", Verdict::Ready},
        {"abc\\def", Verdict::Ready},
        {"abc\u2019def", Verdict::Ready},
        {"小明。明", Verdict::BadCharacter},
        {"小明￥明", Verdict::BadCharacter},
        {"abcde·", Verdict::BadCharacter},
        {"a!", Verdict::TooShort},
        {"   ", Verdict::TooShort},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(NicknameRules::checkName(row.name), row.verdict);
    }
}

TEST(NicknameRulesTest, AllFiftySevenRefusedCharactersAreRefused)
{
    const std::string refused = " !\"#$%&'()*+,./;<=>?@[]^_`{}|~¤§¨·—‘€、。《》「」『』【】（），；？￠￡￢￣￥";
    int count = 0;
    std::size_t position = 0;
    // Walks the UTF-8 text one character at a time. The lead byte sets the length: "¤" starts with
    // 0xC2, so it takes 2 bytes, and "、" starts with 0xE3, so it takes 3.
    while (position < refused.size()) {
        const unsigned char lead = static_cast<unsigned char>(refused[position]);
        const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        const std::string character = refused.substr(position, length);
        SCOPED_TRACE(character);
        // Placing the character between ordinary letters shows that it is refused anywhere in the
        // name, not only at the ends.
        EXPECT_TRUE(NicknameRules::isincludeSpecialChar("ab" + character + "cd"));
        position += length;
        ++count;
    }
    // The count fails the test if an edit to the literal adds or drops a character.
    EXPECT_EQ(count, 57);
    // The hyphen, colon, backslash and right single quote all stay allowed, matching the Ready
    // rows above.
    EXPECT_FALSE(NicknameRules::isincludeSpecialChar("小明-abc:1\\2\u2019"));
}

TEST(NicknameRulesTest, TheClaimButtonAsksForWhatIsMissing)
{
    using Avatar = NicknameRules::Avatar;
    EXPECT_EQ(NicknameRules::claimToast(Avatar::NotSet, ""), "请完善用户资料后领取");
    EXPECT_EQ(NicknameRules::claimToast(Avatar::Set, ""), "请输入用户昵称后领取");
    // A name made only of spaces counts as entered here, so it gets no toast even though checkName
    // calls it TooShort.
    EXPECT_EQ(NicknameRules::claimToast(Avatar::Set, "   "), std::nullopt);
    // A name without an avatar gets no toast, so the avatar message appears only when the name is
    // empty as well.
    EXPECT_EQ(NicknameRules::claimToast(Avatar::NotSet, "abc"), std::nullopt);
}

TEST(NicknameRulesTest, TheServicesRefusalsHaveTheirToasts)
{
    struct Row {
        int code;
        int state;
        std::optional<std::string> toast;
    };
    const std::vector<Row> rows = {
        {-10008003, 0, "请先更换用户头像"},
        {-1, 3, "请先更换用户头像"},
        {-10008007, 0, "不能超过12个字母、数字或6个汉字"},
        {-10008006, 0, "不能为纯数字"},
        {-10008005, 0, "不能少于6个字母、数字或3个汉字"},
        {-10008004, 0, "请使用汉字、字母、数字"},
        {-10008002, 0, "昵称已被使用"},
        {-1003, 0, std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(NicknameRules::refusalToast(row.code, row.state), row.toast);
    }
}

}
