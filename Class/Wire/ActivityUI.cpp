/*
 * Builds the requests of the web service's ActivityUI module and turns its replies into typed
 * results, one builder and usually one reader per service method. A builder puts the current
 * session id and its own fields into a dictionary and hands it to ServiceRequest::json or, for the
 * two text-and-photo posts, to ServiceRequest::upload. A reader first checks
 * ServiceReply::succeeded, or goes through an ActionAnswer's read with a lambda for the accepted
 * case, and then picks fields out of the reply body. The two share-to-earn writes attach a
 * signature callback, which the request can run again over whatever it finally sends.
 */
#include "Wire/ActivityUI.h"

#include "Base/MyUserDefault.h"
#include "Foundation/Random.h"
#include "LB_Utilities/md5Code.h"
#include "Wire/ServiceReply.h"

#include <cstdint>
#include <string>
#include <vector>

namespace {

// The upload fills the %@ slots from contentValues in order: sid, the typed text, the activity id
// and the token time. Reordering either side would send the values under the wrong keys.
constexpr const char* kCommentContentFormat = R"({"sid":"%@","Content":"%@","AId":"%@","Token_time":"%@"})";
// Has two slots only, sid and typed text, so postShowOrder passes exactly two contentValues.
constexpr const char* kShowOrderContentFormat = R"({"sid":"%@","Content":"%@"})";
// The "message" of a reply the service stored.
constexpr const char* kStoredReplyMessage = "ok";

// Keeps the dictionary entries of a list in their original order. A value that is not a list gives
// an empty vector. For example [{…}, 3, {…}] gives two entries, because the 3 is skipped.
std::vector<kit::Value> dictionariesOf(const kit::Value& list)
{
    std::vector<kit::Value> dictionaries;
    if (!list.isList())
        return dictionaries;
    for (std::size_t index = 0; index < list.size(); ++index) {
        if (list[index].isDictionary())
            dictionaries.push_back(list[index]);
    }
    return dictionaries;
}

// The sid is read from the session store each time it is called, so a request built after a new
// login carries the new id.
kit::Value session()
{
    return MyUserDefault::standardUserDefaults().getSid();
}

// Only the three info requests use this helper, since they send nothing but the sid.
ServiceRequest withSessionOnly(const char* method)
{
    kit::Value request = kit::Value::dictionary();
    request.set("sid", session());
    return ServiceRequest::json(ActivityUI::kModule, method, std::move(request));
}

}

ServiceRequest ActivityUI::getScratchInfo()
{
    return withSessionOnly("GetScratchInfo");
}

// Every index of "SPrizes" yields one entry, with no dictionary check, unlike dictionariesOf. A
// non-list "SPrizes" just leaves prizes empty.
std::optional<ActivityUI::ScratchInfo> ActivityUI::readScratchInfo(const ServiceReply& reply)
{
    if (!reply.succeeded())
        return std::nullopt;
    const kit::Value body = reply.body();
    ScratchInfo info{.prizes = {},
                     .chances = ServiceReply::integer(body["SNum"]),
                     .level = ServiceReply::integer(body["SWin"])};
    const kit::Value prizes = body["SPrizes"];
    if (prizes.isList()) {
        for (std::size_t index = 0; index < prizes.size(); ++index) {
            const kit::Value entry = prizes[index];
            info.prizes.push_back(
                {.level = ServiceReply::integer(entry["Num"]), .gold = ServiceReply::integer(entry["Gold"])});
        }
    }
    return info;
}

ServiceRequest ActivityUI::joinScratch(int random)
{
    kit::Value request = kit::Value::dictionary();
    request.set("sid", session());
    // The number is sent as text here, while joinYaoyao sends its number unconverted, under
    // "time".
    request.set("random", std::to_string(random));
    return ServiceRequest::json(kModule, kJoinScratchMethod, std::move(request));
}

ActivityUI::ClaimAnswer ActivityUI::readJoinScratch(const ServiceReply& reply)
{
    // The lambda only builds the accepted case. Telling a refusal from an unreadable reply is left
    // to ClaimAnswer::read.
    return ClaimAnswer::read(reply, [](const ServiceReply& done) {
        const kit::Value body = done.body();
        return ClaimAnswer::done(
            {.level = ServiceReply::integer(body["SWin"]), .chances = ServiceReply::integer(body["SNum"])});
    });
}

ServiceRequest ActivityUI::getYaoInfo()
{
    return withSessionOnly("GetYaoInfo");
}

std::optional<ActivityUI::YaoInfo> ActivityUI::readYaoInfo(const ServiceReply& reply)
{
    if (!reply.succeeded())
        return std::nullopt;
    const kit::Value body = reply.body();
    return YaoInfo{.freeDraws = ServiceReply::integer(body["FNum"]),
                   .taskDraws = ServiceReply::integer(body["MNum"]),
                   .goldRange = body["GoldRange"]};
}

ServiceRequest ActivityUI::joinYaoyao(int random)
{
    kit::Value request = kit::Value::dictionary();
    request.set("sid", session());
    // Set as an int, so the JSON carries a number, not a string.
    request.set("time", random);
    return ServiceRequest::json(kModule, kJoinYaoyaoMethod, std::move(request));
}

ActivityUI::DrawAnswer ActivityUI::readJoinYaoyao(const ServiceReply& reply)
{
    return DrawAnswer::read(reply, [](const ServiceReply& done) {
        const kit::Value body = done.body();
        return DrawAnswer::done({.freeDraws = ServiceReply::integer(body["FNum"]),
                                            .taskDraws = ServiceReply::integer(body["MNum"]),
                                            .gold = ServiceReply::integer(body["Gold"])});
    });
}

ServiceRequest ActivityUI::getGuessGoldInfo()
{
    return withSessionOnly("GetGuessGoldInfo");
}

std::optional<ActivityUI::GuessInfo> ActivityUI::readGuessGoldInfo(const ServiceReply& reply)
{
    if (!reply.succeeded())
        return std::nullopt;
    const kit::Value body = reply.body();
    return GuessInfo{.lastPeriod = body["LastLty"],
                     .goldLimit = ServiceReply::integer(body["GoldLimit"]),
                     .betsGold = ServiceReply::integer(body["BetsGold"]),
                     .pool = ServiceReply::integer(body["Gold"]),
                     .players = ServiceReply::integer(body["Num"]),
                     .secondsLeft = ServiceReply::integer(body["Time"]),
                     .bet = ServiceReply::optionalInteger(body["Bets"]).value_or(kNoBet)};
}

ServiceRequest ActivityUI::joinGuessGold(int digit)
{
    kit::Value request = kit::Value::dictionary();
    request.set("sid", session());
    request.set("Bets", std::to_string(digit));
    return ServiceRequest::json(kModule, kJoinGuessGoldMethod, std::move(request));
}

ActionAnswer<> ActivityUI::readJoinGuessGold(const ServiceReply& reply)
{
    return ActionAnswer<>::read(reply, [](const ServiceReply& done) {
        // A reply can pass read and still say no. "status" 0 turns it into a refusal with code 0,
        // and any other status counts as the bet taken.
        if (ServiceReply::integer(done.body()["status"]) == 0)
            return ActionAnswer<>::refused(0);
        return ActionAnswer<>::done({});
    });
}

ServiceRequest ActivityUI::postCommit(const std::string& activityId, const std::string& typedText, int tokenTime,
                                      const ComposerUpload::Photos& photos)
{
    // The sid is read once, so the PARAM dictionary and the content template are sure to carry the
    // same id.
    const kit::Value sid = session();
    kit::Value parameters = kit::Value::dictionary();
    parameters.set("sid", sid);
    parameters.set("AId", activityId);
    // PARAM carries the stored form of the text, while contentValues below carry the text exactly
    // as typed.
    parameters.set("Content", ComposerUpload::storedForm(typedText));
    parameters.set("Token_time", tokenTime);
    return ServiceRequest::upload(
        kModule, kPostCommitMethod, std::move(parameters),
        {.contentFormat = kCommentContentFormat,
         .contentValues = {sid, kit::Value(typedText), kit::Value(activityId), kit::Value(tokenTime)},
         .images = photos});
}

int ActivityUI::readCommentBeans(const kit::Value& body)
{
    // Two nested lookups. A body without "Msg" or without its "message" reads as 0 beans.
    return ServiceReply::integer(body["Msg"]["message"]);
}

ServiceRequest ActivityUI::postShowOrder(const std::string& typedText, int tokenTime,
                                         const ComposerUpload::Photos& photos)
{
    const kit::Value sid = session();
    kit::Value parameters = kit::Value::dictionary();
    parameters.set("sid", sid);
    parameters.set("Content", ComposerUpload::storedForm(typedText));
    parameters.set("Token_time", tokenTime);
    // The token time goes only into PARAM here. The content template has no slot for it.
    return ServiceRequest::upload(
        kModule, "PostShowOrder", std::move(parameters),
        {.contentFormat = kShowOrderContentFormat, .contentValues = {sid, kit::Value(typedText)}, .images = photos});
}

ServiceRequest ActivityUI::getShowOrderList(int pageNum, int listUserId)
{
    kit::Value request = kit::Value::dictionary();
    request.set("sid", session());
    // Both page and user id are converted to text before they are set.
    request.set("PageNum", std::to_string(pageNum));
    request.set("Uid", std::to_string(listUserId));
    return ServiceRequest::json(kModule, "GetShowOrderList", std::move(request));
}

std::optional<ActivityUI::ShowOrderPage> ActivityUI::readShowOrderList(const ServiceReply& reply)
{
    if (!reply.succeeded())
        return std::nullopt;
    const kit::Value body = reply.body();
    const kit::Value shines = body["Shines"];
    return ShowOrderPage{.uid = ServiceReply::text(body["Uid"]),
                         .maxPage = ServiceReply::integer(body["MaxPage"]),
                         .curNum = ServiceReply::integer(body["CurNum"]),
                         .showNum = ServiceReply::integer(body["ShowNum"]),
                         .gold1 = ServiceReply::integer(body["Gold1"]),
                         .gold2 = ServiceReply::integer(body["Gold2"]),
                         .shines = shines.isList() ? shines : kit::Value::list()};
}

ServiceRequest ActivityUI::getShowOrderDetail(int pageNum, int postId)
{
    kit::Value request = kit::Value::dictionary();
    request.set("sid", session());
    request.set("PageNum", std::to_string(pageNum));
    request.set("Shid", std::to_string(postId));
    return ServiceRequest::json(kModule, "GetShowOrderDetail", std::move(request));
}

std::optional<ActivityUI::ShowOrderDetailPage> ActivityUI::readShowOrderDetail(const ServiceReply& reply)
{
    if (!reply.succeeded())
        return std::nullopt;
    const kit::Value body = reply.body();
    // A non-dictionary body is swapped for an empty dictionary, so lookups such as "Shines" or
    // "Comment" still work on it.
    return ShowOrderDetailPage{.maxPage = ServiceReply::integer(body["MaxPage"]),
                               .body = body.isDictionary() ? body : kit::Value::dictionary()};
}

ServiceRequest ActivityUI::postOrderReplay(const std::string& text, int postId)
{
    kit::Value request = kit::Value::dictionary();
    request.set("sid", session());
    request.set("Content", text);
    request.set("At", std::to_string(postId));
    return ServiceRequest::json(kModule, "PostOrderReplay", std::move(request));
}

ActivityUI::OrderReplayAnswer ActivityUI::readOrderReplay(const ServiceReply& reply)
{
    return OrderReplayAnswer::read(reply, [](const ServiceReply& done) {
        // The "ok" check reads the reply's top-level "message", while the beans come from body →
        // "message" → "message", a different level.
        if (ServiceReply::text(done["message"]) != kStoredReplyMessage)
            return OrderReplayAnswer::unknown();
        const kit::Value body = done.body();
        // Read as a long long, so a seconds count larger than int still fits.
        return OrderReplayAnswer::done(
            {.time = body["time"].longLongValue(), .beans = ServiceReply::integer(body["message"]["message"])});
    });
}

// --- Daily activities --------------------------------------------------------

ServiceRequest ActivityUI::getActList(int page)
{
    kit::Value request = kit::Value::dictionary();
    request.set("PageNum", std::to_string(page));
    request.set("sid", session());
    return ServiceRequest::json(kModule, "GetActList", std::move(request));
}

std::optional<ActivityUI::ActivityListPage> ActivityUI::readGetActList(const ServiceReply& reply)
{
    if (!reply.succeeded())
        return std::nullopt;
    const kit::Value body = reply.body();
    ActivityListPage page{.maxPage = ServiceReply::integer(body["MaxPage"]), .activities = {}};
    // Entries that are not dictionaries are dropped, so page.activities can be shorter than
    // "Atys".
    for (const kit::Value& entry : dictionariesOf(body["Atys"])) {
        page.activities.push_back({.id = ServiceReply::integer(entry["AtyId"]),
                                   .title = ServiceReply::text(entry["AtyName"]),
                                   .picture = ServiceReply::text(entry["AtyPic"]),
                                   .commentCount = ServiceReply::integer(entry["AtyReply"])});
    }
    return page;
}

ServiceRequest ActivityUI::getActDetail(const kit::Value& activityId, int page)
{
    kit::Value request = kit::Value::dictionary();
    request.set("sid", session());
    request.set("PageNum", std::to_string(page));
    // The id is forwarded unconverted, keeping whatever type the caller's value has, text or
    // number.
    request.set("AtyId", activityId);
    return ServiceRequest::json(kModule, "GetActDetail", std::move(request));
}

std::optional<ActivityUI::ActivityDetailPage> ActivityUI::readGetActDetail(const ServiceReply& reply)
{
    if (!reply.succeeded())
        return std::nullopt;
    const kit::Value body = reply.body();
    const kit::Value activity = body["Aty"];
    // Pictures and comments both go through dictionariesOf, so a missing "Pic" or "Comment" gives
    // empty vectors.
    return ActivityDetailPage{.maxPage = ServiceReply::integer(body["MaxPage"]),
                              .activityId = activity["Aid"],
                              .content = ServiceReply::text(activity["Content"]),
                              .pictures = dictionariesOf(activity["Pic"]),
                              .comments = dictionariesOf(body["Comment"])};
}

// --- Share-to-earn ------------------------------------------------------------

namespace {

constexpr std::uint32_t kShareRandomDivisor = 10000;

// Integer division of the random value. For example 4294967295 / 10000 gives 429496, which always
// fits an int.
int shareRandomNumber()
{
    return static_cast<int>(kit::Random::next() / kShareRandomDivisor);
}

}

ServiceRequest ActivityUI::getShareReward(int page)
{
    kit::Value request = kit::Value::dictionary();
    request.set("sid", session());
    // Unlike most requests in this module, the page is sent as a number, not as text.
    request.set("PageNum", page);
    request.set("randNum", shareRandomNumber());
    return ServiceRequest::json(kModule, "GetShareReward", std::move(request));
}

std::optional<ActivityUI::SharePage> ActivityUI::readShareReward(const ServiceReply& reply)
{
    if (!reply.succeeded())
        return std::nullopt;
    const kit::Value body = reply.body();
    return SharePage{.maxPage = ServiceReply::integer(body["MaxPage"]), .shares = dictionariesOf(body["Shares"])};
}

ServiceRequest ActivityUI::getShareRewardGold(const kit::Value& entryId, int taskId)
{
    kit::Value request = kit::Value::dictionary();
    request.set("sid", session());
    request.set("Shid", entryId);
    request.set("ShareId", std::to_string(taskId));
    request.set("timeRan", shareRandomNumber());
    return ServiceRequest::json(kModule, kGetShareRewardGoldMethod, std::move(request))
        .signedOverSession([](const kit::Value& sent) {
            return shareRewardSign(sent["sid"].stringValue(), sent["Shid"].description(),
                                   sent["ShareId"].stringValue());
        });
}

std::string ActivityUI::shareRewardSign(const std::string& sid, const std::string& entryIdText,
                                        const std::string& taskIdText)
{
    // Plain concatenation with no separator. For example sid "ab", entry "12" and task "5" hash
    // "ab125".
    return md5Code::md5Code(sid + entryIdText + taskIdText);
}

ActionAnswer<int> ActivityUI::readShareRewardGold(const ServiceReply& reply)
{
    return ActionAnswer<int>::read(reply, [](const ServiceReply& done) {
        return ActionAnswer<int>::done(ServiceReply::integer(done.body()["Gold"]));
    });
}

ServiceRequest ActivityUI::putShareRewardUp(const kit::Value& entryId)
{
    kit::Value request = kit::Value::dictionary();
    request.set("sid", session());
    request.set("Shid", entryId);
    request.set("randNum", shareRandomNumber());
    return ServiceRequest::json(kModule, kPutShareRewardUpMethod, std::move(request))
        .signedOverSession([](const kit::Value& sent) {
            // Like the share reward, it reads back the sent "sid" and "Shid", so the callback
            // still matches after the sid is replaced.
            return praiseSign(sent["sid"].stringValue(), sent["Shid"].description());
        });
}

std::string ActivityUI::praiseSign(const std::string& sid, const std::string& entryIdText)
{
    // With sid "ab" and entry "12", this hashes "12ab".
    return md5Code::md5Code(entryIdText + sid);
}

ActivityUI::PraiseAnswer ActivityUI::readPutShareRewardUp(const ServiceReply& reply)
{
    return PraiseAnswer::read(reply, [](const ServiceReply& done) {
        const kit::Value body = done.body();
        // hasBody records whether a body was present at all, since status and gold read 0 either
        // way and cannot show the difference.
        return PraiseAnswer::done({.hasBody = ServiceReply::present(body),
                                                 .status = ServiceReply::integer(body["Status"]),
                                                 .gold = ServiceReply::integer(body["Gold"])});
    });
}
