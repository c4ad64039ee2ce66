#pragma once

#include <optional>
#include <string>
#include <string_view>

// The rules a nickname meets before the profile screen sends it, and what
// the screen says when one is broken or the service refuses it.
//
// Weight: each UTF-16 code unit below U+0100 (letters, digits, Latin
// punctuation) weighs 1, every other unit 2, so a Chinese character weighs 2
// whatever the low byte of its code (一, U+4E00, included) and a character
// outside the basic plane 4. An accepted nickname weighs kLightest to
// kHeaviest. The tests run in this order and the first broken one speaks:
// too heavy, too light, digits only (as an integer scanner reads the whole
// text: blanks, a sign, digits), a refused character (the 57 of
// isincludeSpecialChar). Hyphen, colon, backslash and the right single
// quotation mark are allowed.
class NicknameRules {
public:
    static constexpr int kLightest = 6;
    static constexpr int kHeaviest = 12;

    static constexpr const char* kTooLong = "不能超过12个字母、数字或6个汉字";
    static constexpr const char* kTooShort = "不能少于6个字母、数字或3个汉字";
    static constexpr const char* kDigitsOnly = "不能为纯数字";
    static constexpr const char* kBadCharacter = "请使用汉字、字母、数字";
    static constexpr const char* kAvatarFirst = "请先更换用户头像";
    static constexpr const char* kAlreadyUsed = "昵称已被使用";
    static constexpr const char* kEnterNickname = "请输入用户昵称后领取";
    static constexpr const char* kCompleteProfile = "请完善用户资料后领取";

    // The service's refusals of SetNick, by the code in "message".
    static constexpr int kAvatarFirstCode = -10008003;
    static constexpr int kTooLongCode = -10008007;
    static constexpr int kDigitsOnlyCode = -10008006;
    static constexpr int kTooShortCode = -10008005;
    static constexpr int kBadCharacterCode = -10008004;
    static constexpr int kAlreadyUsedCode = -10008002;
    // body → "State" that also means the avatar must come first.
    static constexpr int kAvatarFirstState = 3;

    enum class Verdict { Ready, TooLong, TooShort, DigitsOnly, BadCharacter };
    enum class Avatar { Set, NotSet };

    static int weight(std::string_view nickname);
    static bool isPureInt(std::string_view nickname);
    static bool isincludeSpecialChar(std::string_view nickname);
    static Verdict checkName(std::string_view nickname);

    // The toast for a broken rule; nothing for Ready.
    static std::optional<std::string> toastFor(Verdict verdict);
    // What the claim button says before any rule runs: with the avatar set an
    // empty field asks for the nickname, without it for the whole profile;
    // nothing when the field holds something and the rules may run.
    static std::optional<std::string> claimToast(Avatar avatar, std::string_view field);
    // The toast for a refusal of the service; nothing for a code it does not name.
    static std::optional<std::string> refusalToast(int code, int state);
};
