#pragma once

#include "Foundation/Value.h"
#include "Wire/ActionAnswer.h"
#include "Wire/ComposerUpload.h"
#include "Wire/ServiceReply.h"
#include "Wire/ServiceRequest.h"

#include <optional>
#include <string>
#include <vector>

// The wire of the web service's ActivityUI module, the activity centre's and
// the show-off board's: the mini-games, comments and show-off posts. Every
// request carries "sid", taken from the session store when it is built. A
// reader gives nothing for a reply that did not succeed ("flag" other than 1,
// or not JSON); the readers of the writes that pay or store the user's text
// give an ActionAnswer instead, which tells a refusal from a reply that could
// not be read. Figures are read by the service's integer rules, so a missing
// or mistyped one reads 0, never a crash.
class ActivityUI {
public:
    static constexpr const char* kModule = "ActivityUI";
    // The methods named beyond their own builders (MoneyMoved reads their replies).
    static constexpr const char* kJoinScratchMethod = "JoinScratch";
    static constexpr const char* kJoinYaoyaoMethod = "JoinYaoyao";
    static constexpr const char* kJoinGuessGoldMethod = "JoinGuessGold";
    static constexpr const char* kPostCommitMethod = "PostCommit";
    static constexpr const char* kGetShareRewardGoldMethod = "GetShareRewardGold";
    static constexpr const char* kPutShareRewardUpMethod = "PutShareRewardUp";

    // The mini-games. The numbers a draw or a claim carries are decoration:
    // the service draws every outcome itself.

    // GetScratchInfo: {"sid"}.
    static ServiceRequest getScratchInfo();
    // One entry of "SPrizes": a level (1-based "Num") and its beans ("Gold").
    struct ScratchPrizeEntry {
        int level = 0;
        int gold = 0;
    };
    // "SPrizes" in reply order, "SNum" (chances left) and "SWin" (the live
    // card's level, below 1 for no card).
    struct ScratchInfo {
        std::vector<ScratchPrizeEntry> prizes;
        int chances = 0;
        int level = 0;
    };
    static std::optional<ScratchInfo> readScratchInfo(const ServiceReply& reply);

    // JoinScratch, the claim of the live card: {"sid", "random": `random` as text}.
    static ServiceRequest joinScratch(int random);
    // The next card: "SWin" and "SNum".
    struct ScratchClaim {
        int level = 0;
        int chances = 0;
    };
    using ClaimAnswer = ActionAnswer<ScratchClaim>;
    static ClaimAnswer readJoinScratch(const ServiceReply& reply);

    // GetYaoInfo: {"sid"}.
    static ServiceRequest getYaoInfo();
    // "FNum" (free draws left today), "MNum" (draws earned by tasks) and
    // "GoldRange" as it comes (shown with its "%@" text).
    struct YaoInfo {
        int freeDraws = 0;
        int taskDraws = 0;
        kit::Value goldRange;
    };
    static std::optional<YaoInfo> readYaoInfo(const ServiceReply& reply);

    // JoinYaoyao, one draw: {"sid", "time": `random` as a number}.
    static ServiceRequest joinYaoyao(int random);
    // "FNum", "MNum" and the beans won, "Gold".
    struct YaoDraw {
        int freeDraws = 0;
        int taskDraws = 0;
        int gold = 0;
    };
    using DrawAnswer = ActionAnswer<YaoDraw>;
    static DrawAnswer readJoinYaoyao(const ServiceReply& reply);

    // GetGuessGoldInfo: {"sid"}.
    static ServiceRequest getGuessGoldInfo();
    // The digit of a bet that was not made.
    static constexpr int kNoBet = -1;
    // The period on show: "GoldLimit", "BetsGold", the pool "Gold", the
    // players "Num", the seconds until betting closes "Time", the user's digit
    // "Bets" (-1 for none, also when missing), and the last period
    // "LastLty" as it comes ("LResult", "LBets", "LGold", "LNum", "LWinGold").
    struct GuessInfo {
        kit::Value lastPeriod;
        int goldLimit = 0;
        int betsGold = 0;
        int pool = 0;
        int players = 0;
        int secondsLeft = 0;
        int bet = kNoBet;
    };
    static std::optional<GuessInfo> readGuessGoldInfo(const ServiceReply& reply);

    // JoinGuessGold: {"sid", "Bets": the digit as text}.
    static ServiceRequest joinGuessGold(int digit);
    // Done when "status" is not 0: the bet was taken. A "status" of 0 is
    // the service's refusal, as is "flag" 2.
    static ActionAnswer<> readJoinGuessGold(const ServiceReply& reply);

    // --- Comments and show-off posts ----------------------------------------

    // PostCommit, the multipart upload of a comment on activity `activityId`:
    // "PARAM" {"sid", "AId", "Content": the stored form, "Token_time": a
    // number}; content {"sid","Content","AId","Token_time"} as JSON strings.
    static ServiceRequest postCommit(const std::string& activityId, const std::string& typedText, int tokenTime,
                                     const ComposerUpload::Photos& photos);
    // The beans a comment earned: body → "Msg" → "message".
    static int readCommentBeans(const kit::Value& body);

    // PostShowOrder, the multipart upload of a show-off post: "PARAM"
    // {"sid", "Content": the stored form, "Token_time": a number}; content
    // {"sid","Content"} as JSON strings, without the token.
    static ServiceRequest postShowOrder(const std::string& typedText, int tokenTime,
                                        const ComposerUpload::Photos& photos);
    // The new comment's or post's id, body → "id", as the reply gives it.
    static kit::Value readNewItemId(const kit::Value& body) { return body["id"]; }

    // --- The show-off board and a post's detail ------------------------------

    // GetShowOrderList, one page of a list of posts: {"sid", "PageNum": the
    // page as text, "Uid": the list's user id as text, "0" for the square}.
    static ServiceRequest getShowOrderList(int pageNum, int listUserId);
    // A page of posts: the counters ("MaxPage", "CurNum", "ShowNum", "Gold1",
    // "Gold2"), "Uid" as text and "Shines" as it came (a list, else an empty
    // list).
    struct ShowOrderPage {
        std::string uid;
        int maxPage = 0;
        int curNum = 0;
        int showNum = 0;
        int gold1 = 0;
        int gold2 = 0;
        kit::Value shines = kit::Value::list();
    };
    static std::optional<ShowOrderPage> readShowOrderList(const ServiceReply& reply);

    // GetShowOrderDetail, a page of one post's replies: {"sid", "PageNum" and
    // "Shid" (the post's id), both as text}.
    static ServiceRequest getShowOrderDetail(int pageNum, int postId);
    // A page of a post: "MaxPage" and the body as it came ("Shines" and
    // "Comment", which ShowPostsDetail reads); an empty body when it was not
    // a dictionary.
    struct ShowOrderDetailPage {
        int maxPage = 0;
        kit::Value body = kit::Value::dictionary();
    };
    static std::optional<ShowOrderDetailPage> readShowOrderDetail(const ServiceReply& reply);

    // PostOrderReplay, a reply to post `postId`: {"sid", "Content": the text
    // as typed, "At": the post's id as text}.
    static ServiceRequest postOrderReplay(const std::string& text, int postId);
    // A stored reply: when it was stored ("time", seconds since 1970) and the
    // beans it earned (body → "message" → "message"; 0 when missing). Only
    // "flag" 1 with "message" "ok" is a stored reply; "flag" 1 without it
    // says nothing readable.
    struct OrderReplayReceipt {
        long long time = 0;
        int beans = 0;
    };
    using OrderReplayAnswer = ActionAnswer<OrderReplayReceipt>;
    static OrderReplayAnswer readOrderReplay(const ServiceReply& reply);

    // --- Daily activities ----------------------------------------------------

    // GetActList, one page of the daily activities: {"PageNum": the page as
    // text, "sid"}.
    static ServiceRequest getActList(int page);
    // One entry of "Atys": "AtyId", "AtyName", "AtyPic" and the number of
    // comments "AtyReply".
    struct ActivitySummary {
        int id = 0;
        std::string title;
        std::string picture;
        int commentCount = 0;
    };
    // "MaxPage" and "Atys" in reply order (none when "Atys" is missing or
    // not a list; entries that are not dictionaries are skipped). "CurPage"
    // is not read: a page is the page that was asked for.
    struct ActivityListPage {
        int maxPage = 0;
        std::vector<ActivitySummary> activities;
    };
    static std::optional<ActivityListPage> readGetActList(const ServiceReply& reply);

    // GetActDetail, one activity and one page of its comments: {"sid",
    // "PageNum": the page as text, "AtyId": the id as it is given (the list
    // gives a text, a push the value its payload carried)}.
    static ServiceRequest getActDetail(const kit::Value& activityId, int page);
    // "MaxPage"; "Aty" with its "Aid" as it came, "Content" and the
    // dictionaries of "Pic" ({"Url", "Width", "Height"}); the dictionaries of
    // "Comment" in reply order, as they came.
    struct ActivityDetailPage {
        int maxPage = 0;
        kit::Value activityId;
        std::string content;
        std::vector<kit::Value> pictures;
        std::vector<kit::Value> comments;
    };
    static std::optional<ActivityDetailPage> readGetActDetail(const ServiceReply& reply);

    // --- Share-to-earn --------------------------------------------------------
    // The random figures the three requests carry are decoration: a random
    // 32-bit value divided by 10000, whole part, as a number.

    // GetShareReward, page `page` of the share entries:
    // {"sid", "PageNum": a number, "randNum": a number}.
    static ServiceRequest getShareReward(int page);
    // "MaxPage" (0 when missing) and "Shares" as the service sent it, each
    // entry a dictionary; a "Shares" that is not a list reads as no entries.
    struct SharePage {
        int maxPage = 0;
        std::vector<kit::Value> shares;
    };
    static std::optional<SharePage> readShareReward(const ServiceReply& reply);

    // GetShareRewardGold, the reward for a share of entry `entryId` (its
    // "ShareId" as received) to the platform task `taskId`: {"sid", "Shid":
    // the entry's id, "ShareId": the task's id as text, "Sign", "timeRan": a
    // number}. "Sign" covers the session, so it is signed again under a new
    // one (ServiceRequest::signedOverSession).
    static ServiceRequest getShareRewardGold(const kit::Value& entryId, int taskId);
    // The signature of a share reward: MD5 of the sid, the "%@" text of the
    // entry's id and the task's id text, joined in this order.
    static std::string shareRewardSign(const std::string& sid, const std::string& entryIdText,
                                       const std::string& taskIdText);
    // The beans the share earned, "Gold" (0 for none).
    static ActionAnswer<int> readShareRewardGold(const ServiceReply& reply);

    // PutShareRewardUp, a praise of entry `entryId`: {"sid", "Shid": the
    // entry's id, "Sign", "randNum": a number}, signed again under a new
    // session like the share reward.
    static ServiceRequest putShareRewardUp(const kit::Value& entryId);
    // The signature of a praise: MD5 of the "%@" text of the entry's id
    // followed by the sid -- the other order from the share reward's.
    static std::string praiseSign(const std::string& sid, const std::string& entryIdText);
    // A praise the service accepted: whether the reply had a "body", its
    // "Status" (0 when the praise earned beans) and the beans "Gold".
    struct PraiseReward {
        bool hasBody = false;
        int status = 0;
        int gold = 0;
    };
    using PraiseAnswer = ActionAnswer<PraiseReward>;
    static PraiseAnswer readPutShareRewardUp(const ServiceReply& reply);
};
