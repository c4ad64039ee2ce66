#pragma once

#include "Foundation/Value.h"
#include "Wire/ActionAnswer.h"
#include "Wire/ComposerUpload.h"
#include "Wire/ServiceReply.h"
#include "Wire/ServiceRequest.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The wire of the web service's MyCenterUI module, the account tab's and the
// message centre's: the user's profile (GetUserInfo, of which the prize tab
// reads the bean balance), questions, messages, the common questions and
// the pages of the income and expense log.
// Every request carries "sid", taken from the session store when it is built.
class MyCenterUI {
public:
    static constexpr const char* kModule = "MyCenterUI";
    // The methods named beyond their own builders (MoneyMoved reads the
    // replies of the first three, and GetMyMsg both pages and deletes
    // messages).
    static constexpr const char* kGetUserInfoMethod = "GetUserInfo";
    static constexpr const char* kSetNickMethod = "SetNick";
    static constexpr const char* kChangePicMethod = "ChangePic";
    static constexpr const char* kGetMyMsgMethod = "GetMyMsg";
    // The user whose profile GetUserInfo asks for: "0", the signed-in one.
    static constexpr const char* kSignedInUserId = "0";

    // GetUserInfo: {"sid", "Id": "0"}.
    static ServiceRequest getUserInfo();
    // A profile reply with flag 1: its body as it came (the account tab builds
    // its User from it), "Bean" (the balance) when the body carries one, and
    // what the account tab reads from the body itself: "Invite" and "MsgNum"
    // (integer values, 0 when missing) and "GetStarsForAppstore" when present.
    // Nothing for any other reply.
    struct UserInfo {
        kit::Value body;
        std::optional<long long> bean;
        int invite = 0;
        int messageCount = 0;
        std::optional<kit::Value> appStoreAddress;
    };
    static std::optional<UserInfo> readGetUserInfo(const ServiceReply& reply);

    static constexpr const char* kListType = "all";
    static constexpr const char* kDeleteType = "del";

    // --- Questions and messages ---------------------------------------------

    // SubmitQuestion, the multipart upload of a question: "PARAM"
    // {"sid", "Opinion": the stored form, "Token_time": a number}; content
    // {"sid","Opinion","Token_time"} as JSON strings.
    static ServiceRequest submitQuestion(const std::string& typedText, int tokenTime,
                                         const ComposerUpload::Photos& photos);
    // body → "Msg" → "Id" of an accepted question.
    static int readSubmittedQuestionId(const kit::Value& body);

    // GetMyMsg, one page of the user's messages: {"sid", "PageNum": a number,
    // "Type": "all"}, and for a page after the first "LastMid": the id of the
    // oldest message shown, so that the service answers the messages older
    // than that one however its list moved since.
    static ServiceRequest getMyMsg(int page, std::optional<long long> lastMessageId = std::nullopt);
    // A page of messages; nothing unless "flag" is 1 with a body. `messages`
    // is nothing when "Msg" was null (no message at all).
    struct MessagesPage {
        int currentPage = 0;
        int maxPage = 0;
        std::optional<kit::Value> messages;
    };
    static std::optional<MessagesPage> readGetMyMsg(const ServiceReply& reply);

    // GetMyMsg with "Type" "del": {"sid", "Mid": the message id as a number, "Type": "del"}.
    static ServiceRequest deleteMyMsg(int messageId);
    // Only "flag" 1 with body → "Type" "del" confirms a delete.
    static bool readDeleteConfirmed(const ServiceReply& reply);

    // CommonQuestion: {"sid"}.
    static ServiceRequest commonQuestion();
    // body → "Question" when "flag" is 1 with a body (an empty list when the
    // key is missing); nothing otherwise.
    static std::optional<kit::Value> readCommonQuestions(const ServiceReply& reply);

    // --- Invitations --------------------------------------------------------

    // GetInviteInfo: {"sid"}.
    static ServiceRequest getInviteInfo();
    // One way to invite: the text to send, the address of a picture for the
    // share (absent for some) and the link to share.
    struct InviteMethod {
        std::string output;
        std::optional<std::string> pic;
        std::optional<std::string> url;
    };
    // A reply with flag 1: "Info" (the introduction with its "<red>"
    // markers), "Method" in the service's order (entries that are not
    // dictionaries left out), the first method's "Url" as the invitation
    // link, and the statistics and rewards read as integers. Nothing for any
    // other reply.
    struct InviteInfo {
        std::string info;
        std::vector<InviteMethod> methods;
        std::optional<std::string> codeUrl;
        int friendGold = 0;
        int friendNum = 0;
        int yGold = 0;
        int tGold = 0;
    };
    static std::optional<InviteInfo> readGetInviteInfo(const ServiceReply& reply);

    // SetInviteShare: {"sid", "Type": the platform's name (left out without
    // one), "ShareState": 0 or 1, "arcNum": a number from 0 to 4294}.
    static ServiceRequest setInviteShare(const std::optional<std::string>& type, int shareState,
                                         std::uint32_t arcNum);

    // --- The profile: nickname and avatar -----------------------------------

    // SetNick: {"sid", "Nick": the nickname as typed}.
    static ServiceRequest setNick(const std::string& nickname);
    // How the service answered SetNick. Set carries the beans given ("message"
    // of a flag-1 reply, 0 for none); Refused carries the failure's code and
    // body → "State"; any other flag, or no JSON, is Unreadable.
    struct NickReply {
        enum class Outcome { Set, Refused, Unreadable };
        Outcome outcome = Outcome::Unreadable;
        int beans = 0;
        int code = 0;
        int state = 0;
    };
    static NickReply readSetNick(const ServiceReply& reply);

    // ChangePic, the multipart upload of the avatar: "PARAM" {"sid"}, content
    // {"sid":"<sid>"}, and the JPEG as the one picture part "userfile0".
    static ServiceRequest changePic(const kit::Bytes& jpeg);
    // Done with the beans the change gave ("message", 0 for none).
    static ActionAnswer<int> readChangePic(const ServiceReply& reply);

    // --- The income and expense log -----------------------------------------

    // Which entries a page of the log holds, sent as "Type".
    enum class LogKind { All, Income, Spending };
    static constexpr const char* kLogMethod = "GetUserLog";
    // The "Type" text of a kind: "0" all, "1" income, "2" spending.
    static const char* logKindText(LogKind kind);

    // GetUserLog, one page of the log: {"sid", "PageNum": a number, "Type": "0" | "1" | "2"}.
    static ServiceRequest getUserLog(int page, LogKind kind);
    // A page of the log; nothing unless "flag" is 1 with a body. `entries`
    // are the dictionaries of "UserLog" as they came (empty when the key is
    // missing or not a list); `totalCount` is "MaxNum", 0 for an empty log.
    struct LogPage {
        int currentPage = 0;
        int maxPage = 0;
        int totalCount = 0;
        std::vector<kit::Value> entries;
    };
    static std::optional<LogPage> readGetUserLog(const ServiceReply& reply);
};
