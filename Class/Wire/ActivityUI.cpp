#include "Wire/ActivityUI.h"

#include "Application/MultipartBody.h"
#include "Application/MyUserDefault.h"
#include "Foundation/Random.h"
#include "LB_Utilities/md5Code.h"
#include "Wire/ServiceReply.h"

#include <cstdint>
#include <string>

namespace {

constexpr const char* kCommentContentFormat = R"({"sid":"%@","Content":"%@","AId":"%@","Token_time":"%@"})";
constexpr const char* kShowOrderContentFormat = R"({"sid":"%@","Content":"%@"})";

kit::Value session()
{
    return MyUserDefault::standardUserDefaults().getSid();
}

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
    request.set("random", std::to_string(random));
    return ServiceRequest::json(kModule, "JoinScratch", std::move(request));
}

std::optional<ActivityUI::ScratchClaim> ActivityUI::readJoinScratch(const ServiceReply& reply)
{
    if (!reply.succeeded())
        return std::nullopt;
    const kit::Value body = reply.body();
    return ScratchClaim{.level = ServiceReply::integer(body["SWin"]), .chances = ServiceReply::integer(body["SNum"])};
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
    request.set("time", random);
    return ServiceRequest::json(kModule, "JoinYaoyao", std::move(request));
}

std::optional<ActivityUI::YaoDraw> ActivityUI::readJoinYaoyao(const ServiceReply& reply)
{
    if (!reply.succeeded())
        return std::nullopt;
    const kit::Value body = reply.body();
    return YaoDraw{.freeDraws = ServiceReply::integer(body["FNum"]),
                   .taskDraws = ServiceReply::integer(body["MNum"]),
                   .gold = ServiceReply::integer(body["Gold"])};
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
    return ServiceRequest::json(kModule, "JoinGuessGold", std::move(request));
}

std::optional<ActivityUI::BetOutcome> ActivityUI::readJoinGuessGold(const ServiceReply& reply)
{
    if (!reply.succeeded())
        return std::nullopt;
    return ServiceReply::integer(reply.body()["status"]) != 0 ? BetOutcome::Accepted : BetOutcome::Refused;
}

ServiceRequest ActivityUI::postCommit(const std::string& activityId, const std::string& typedText, int tokenTime,
                                      const ComposerUpload::Photos& photos)
{
    const kit::Value sid = session();
    kit::Value parameters = kit::Value::dictionary();
    parameters.set("sid", sid);
    parameters.set("AId", activityId);
    parameters.set("Content", ComposerUpload::storedForm(typedText));
    parameters.set("Token_time", tokenTime);
    kit::Bytes body = MultipartBody::build(parameters, kCommentContentFormat,
                                           {sid, kit::Value(typedText), kit::Value(activityId), kit::Value(tokenTime)},
                                           photos);
    return ServiceRequest::upload(kModule, "PostCommit", std::move(parameters), std::move(body));
}

int ActivityUI::readCommentBeans(const kit::Value& body)
{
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
    kit::Bytes body =
        MultipartBody::build(parameters, kShowOrderContentFormat, {sid, kit::Value(typedText)}, photos);
    return ServiceRequest::upload(kModule, "PostShowOrder", std::move(parameters), std::move(body));
}

// --- Share-to-earn ------------------------------------------------------------

namespace {

constexpr std::uint32_t kShareRandomDivisor = 10000;

int shareRandomNumber()
{
    return static_cast<int>(kit::Random::next() / kShareRandomDivisor);
}

}

ServiceRequest ActivityUI::getShareReward(int page)
{
    kit::Value request = kit::Value::dictionary();
    request.set("sid", session());
    request.set("PageNum", page);
    request.set("randNum", shareRandomNumber());
    return ServiceRequest::json(kModule, "GetShareReward", std::move(request));
}

std::optional<ActivityUI::SharePage> ActivityUI::readShareReward(const ServiceReply& reply)
{
    if (!reply.succeeded())
        return std::nullopt;
    const kit::Value body = reply.body();
    SharePage page{.maxPage = ServiceReply::integer(body["MaxPage"]), .shares = {}};
    const kit::Value shares = body["Shares"];
    if (shares.isList()) {
        for (std::size_t index = 0; index < shares.size(); ++index) {
            if (shares[index].isDictionary())
                page.shares.push_back(shares[index]);
        }
    }
    return page;
}

ServiceRequest ActivityUI::getShareRewardGold(const kit::Value& entryId, int taskId)
{
    const kit::Value sid = session();
    const std::string taskIdText = std::to_string(taskId);
    kit::Value request = kit::Value::dictionary();
    request.set("sid", sid);
    request.set("Shid", entryId);
    request.set("ShareId", taskIdText);
    request.set("Sign", shareRewardSign(sid.stringValue(), entryId.description(), taskIdText));
    request.set("timeRan", shareRandomNumber());
    return ServiceRequest::json(kModule, "GetShareRewardGold", std::move(request));
}

std::string ActivityUI::shareRewardSign(const std::string& sid, const std::string& entryIdText,
                                        const std::string& taskIdText)
{
    return md5Code::md5Code(sid + entryIdText + taskIdText);
}

std::optional<int> ActivityUI::readShareRewardGold(const ServiceReply& reply)
{
    if (!reply.succeeded())
        return std::nullopt;
    return ServiceReply::integer(reply.body()["Gold"]);
}

ServiceRequest ActivityUI::putShareRewardUp(const kit::Value& entryId)
{
    const kit::Value sid = session();
    kit::Value request = kit::Value::dictionary();
    request.set("sid", sid);
    request.set("Shid", entryId);
    request.set("Sign", praiseSign(sid.stringValue(), entryId.description()));
    request.set("randNum", shareRandomNumber());
    return ServiceRequest::json(kModule, "PutShareRewardUp", std::move(request));
}

std::string ActivityUI::praiseSign(const std::string& sid, const std::string& entryIdText)
{
    return md5Code::md5Code(entryIdText + sid);
}

std::optional<ActivityUI::PraiseReward> ActivityUI::readPutShareRewardUp(const ServiceReply& reply)
{
    if (!reply.succeeded())
        return std::nullopt;
    const kit::Value body = reply.body();
    return PraiseReward{.hasBody = ServiceReply::present(body),
                        .status = ServiceReply::integer(body["Status"]),
                        .gold = ServiceReply::integer(body["Gold"])};
}
