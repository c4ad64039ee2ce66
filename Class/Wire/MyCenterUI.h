#pragma once

#include "Foundation/Value.h"
#include "Wire/ComposerUpload.h"
#include "Wire/ServiceReply.h"
#include "Wire/ServiceRequest.h"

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
    // The user whose profile GetUserInfo asks for: "0", the signed-in one.
    static constexpr const char* kSignedInUserId = "0";

    // GetUserInfo: {"sid", "Id": "0"}.
    static ServiceRequest getUserInfo();
    // A profile reply with flag 1: its body as it came, and "Bean" (the
    // balance) when the body carries one. Nothing for any other reply.
    struct UserInfo {
        kit::Value body;
        std::optional<long long> bean;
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

    // GetMyMsg, one page of the user's messages: {"sid", "PageNum": a number, "Type": "all"}.
    static ServiceRequest getMyMsg(int page);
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
