/*
 * Handles the activity module's requests: the scratch card, the shake draw and number guessing,
 * comments and show-off posts with photos, the show-off board and daily activities, and
 * share-to-earn rewards. Handlers that take parameters check them first and fail with an ErrorCode
 * before any database work. They then run one callback on the database and turn the domain result
 * into a Reply. Handlers that claim, bet, pay or store go through RequestTokens::write or
 * CommunityUpload::handle; listings use database->read or write. registerIn() files them under
 * "ActivityUI", the two uploads with a check that runs before their photos are decoded and a photo
 * header check.
 */
#include "modules/ActivityUI.h"

#include "domain/CommunityPhotos.h"
#include "domain/CommunityPosts.h"
#include "domain/Crypto.h"
#include "domain/DailyActivities.h"
#include "domain/GuessGame.h"
#include "domain/PostReplies.h"
#include "domain/ScratchCard.h"
#include "domain/ShakeDraw.h"
#include "domain/ShareRewards.h"
#include "domain/ShowOffBoard.h"
#include "modules/CommunityUpload.h"
#include "modules/PageNumber.h"
#include "modules/RefusalCodes.h"
#include "modules/RequestTokens.h"

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace service {

namespace {

// A comment earns nothing by itself; the operator rewards good ones by hand.
constexpr int kCommentBeans = 0;

// A guess is one decimal digit: Bets=10 or Bets=-1 is malformed, while a missing Bets is reported
// as missing.
constexpr std::int64_t kLowestDigit = 0;
constexpr std::int64_t kHighestDigit = 9;

// SNum carries the chances left and SWin the live card's level; the info and claim replies share
// this shape.
nlohmann::json scratchState(const ScratchCard::State& state)
{
    return { { "SNum", state.chances }, { "SWin", state.level } };
}

// FNum counts free draws and MNum draws earned from tasks; both the info and the draw replies use
// it.
nlohmann::json shakeState(const ShakeDraw::State& state)
{
    return { { "FNum", state.freeDraws }, { "MNum", state.taskDraws } };
}

nlohmann::json lastPeriodJson(const std::optional<GuessGame::LastPeriod>& last)
{
    // With no drawn period yet, the client still gets all five fields, with "-" as the result and
    // the no-bet marker as the bet.
    if (!last)
        return { { "LResult", "-" }, { "LBets", GuessGame::kNoBet }, { "LGold", 0 }, { "LNum", 0 }, { "LWinGold", 0 } };
    return { { "LResult", last->result }, { "LBets", last->bet }, { "LGold", last->paidOut }, { "LNum", last->winners },
        { "LWinGold", last->won } };
}

// "GetScratchInfo": the prize table, the chances and the live card's level.
Reply getScratchInfo(const Request& request, ServiceContext& context)
{
    return context.database->write([&](SQLite::Database& connection) {
        // Each prize is listed with its level as Num and its beans as Gold, then joined to the
        // chances in one body.
        auto prizes = nlohmann::json::array();
        for (const auto& prize : ScratchCard::prizes(connection))
            prizes.push_back({ { "Num", prize.level }, { "Gold", prize.beans } });
        auto body = scratchState(ScratchCard::state(connection, request.session->userId));
        body["SPrizes"] = std::move(prizes);
        return Reply::success(std::move(body));
    });
}

// "JoinScratch": the claim of the live card, paid once per token.
Reply joinScratch(const Request& request, ServiceContext& context)
{
    // The token comes from the "random" parameter; without it nothing is claimed.
    auto token = request.params().text("random");
    if (!token)
        return Reply::failure(ErrorCode::MissingParameter);
    // The time is read once, before the write, and that same value is passed to the claim.
    auto now = context.now();
    return RequestTokens::write(request, context, [&](SQLite::Database& connection) {
        return Reply::success(scratchState(ScratchCard::claim(connection, request.session->userId, *token, now)));
    });
}

// "GetYaoInfo": the draws left and the range of a win.
Reply getYaoInfo(const Request& request, ServiceContext& context)
{
    // The day comes from the configuration's today(), the same source that joinYaoyao uses for its
    // draw.
    auto today = context.config.today();
    return context.database->write([&](SQLite::Database& connection) {
        auto body = shakeState(ShakeDraw::state(connection, request.session->userId, today));
        body["GoldRange"] = ShakeDraw::beanRange(connection);
        return Reply::success(std::move(body));
    });
}

// "JoinYaoyao": one draw, paid once per token.
Reply joinYaoyao(const Request& request, ServiceContext& context)
{
    // Here the token is the "time" parameter.
    auto token = request.params().text("time");
    if (!token)
        return Reply::failure(ErrorCode::MissingParameter);
    auto today = context.config.today();
    auto now = context.now();
    return RequestTokens::write(request, context, [&](SQLite::Database& connection) {
        auto outcome = ShakeDraw::draw(connection, request.session->userId, *token, today, now);
        auto body = shakeState(outcome.state);
        // Gold is the beans this draw won, sent next to the draws left after it.
        body["Gold"] = outcome.beans;
        return Reply::success(std::move(body));
    });
}

// "GetGuessGoldInfo": the open period and the last drawn one.
Reply getGuessGoldInfo(const Request& request, ServiceContext& context)
{
    auto now = context.now();
    return context.database->write([&](SQLite::Database& connection) {
        // The configured UTC offset goes with now into the game's info. Time carries its
        // secondsLeft and Bets the bet it reports for this user.
        auto info = GuessGame::info(connection, request.session->userId, now, context.config.utcOffsetSeconds);
        return Reply::success({
            { "LastLty", lastPeriodJson(info.last) },
            { "GoldLimit", info.rules.goldLimit },
            { "BetsGold", info.rules.betBeans },
            { "Gold", info.pool },
            { "Num", info.players },
            { "Time", info.secondsLeft },
            { "Bets", info.bet },
        });
    });
}

// "JoinGuessGold": one bet per user and period.
Reply joinGuessGold(const Request& request, ServiceContext& context)
{
    auto digit = request.params().integer("Bets");
    if (!digit)
        return Reply::failure(ErrorCode::MissingParameter);
    if (*digit < kLowestDigit || *digit > kHighestDigit)
        return Reply::failure(ErrorCode::MalformedRequest);
    auto now = context.now();
    return RequestTokens::write(request, context, [&](SQLite::Database& connection) {
        // The digit fits an int after the range check above.
        auto outcome = GuessGame::bet(connection, request.session->userId, static_cast<int>(*digit), now,
            context.config.utcOffsetSeconds);
        // An outcome other than Accepted still succeeds with status 0, so the client learns that
        // the bet was not taken without getting an error.
        return Reply::success({ { "status", outcome == GuessGame::BetOutcome::Accepted ? 1 : 0 } });
    });
}

// --- Comments and show-off posts ----------------------------------------

// The activity "PostCommit" comments on, when the request names one.
std::optional<std::int64_t> commentedActivity(const Request& request)
{
    // An AId of zero or below is treated as absent, so both the early check and the handler answer
    // MissingParameter for it.
    const auto activityId = request.params().integer("AId");
    if (!activityId || *activityId <= 0)
        return std::nullopt;
    return activityId;
}

// Runs before the uploaded photos are decoded, so a comment naming no activity, or an unknown one,
// is refused without that work.
std::optional<ErrorCode> postCommitBeforeDecoding(const Request& request, ServiceContext& context, SQLite::Database& connection)
{
    const auto activityId = commentedActivity(request);
    if (!activityId)
        return ErrorCode::MissingParameter;
    return CommunityUpload::checkBeforeDecoding(request, context, connection, "Content",
        [&](SQLite::Database& reader) -> std::optional<ErrorCode> {
            if (!DailyActivities::exists(reader, *activityId))
                return ErrorCode::UnknownActivity;
            return std::nullopt;
        });
}

// "PostCommit": a comment with its photos on an activity, stored once per token.
Reply postCommit(const Request& request, ServiceContext& context)
{
    const auto activityId = commentedActivity(request);
    if (!activityId)
        return Reply::failure(ErrorCode::MissingParameter);
    const auto userId = request.session->userId;
    const auto now = context.now();
    return CommunityUpload::handle(request, context, "Content",
        [&](SQLite::Database& connection, const std::string& text) -> CommunityUpload::Outcome {
            // The activity is checked again inside the storing call, so a comment is added only
            // when its activity exists at that moment.
            if (!DailyActivities::exists(connection, *activityId))
                return ErrorCode::UnknownActivity;
            const auto id = CommunityPosts::addComment(connection, userId, *activityId, text, request.images, now);
            // The new id goes out as a string, with kCommentBeans as Msg.message.
            return nlohmann::json { { "id", std::to_string(id) }, { "Msg", { { "message", kCommentBeans } } } };
        });
}

// Refuses a user with no show chances before the photos are decoded; whether any photo came is
// checked only in the handler, after decoding.
std::optional<ErrorCode> postShowOrderBeforeDecoding(const Request& request, ServiceContext& context, SQLite::Database& connection)
{
    return CommunityUpload::checkBeforeDecoding(request, context, connection, "Content",
        [&](SQLite::Database& reader) -> std::optional<ErrorCode> {
            if (CommunityPosts::showChancesLeft(reader, request.session->userId) <= 0)
                return ErrorCode::NoShowChance;
            return std::nullopt;
        });
}

// "PostShowOrder": a show-off post of a shipped prize, stored once per token, to be reviewed.
Reply postShowOrder(const Request& request, ServiceContext& context)
{
    const auto userId = request.session->userId;
    const auto now = context.now();
    return CommunityUpload::handle(request, context, "Content",
        [&](SQLite::Database& connection, const std::string& text) -> CommunityUpload::Outcome {
            // A show-off post needs at least one photo; a comment does not.
            if (request.images.empty())
                return ErrorCode::BadUpload;
            // Chances are checked again where the post is stored, because the early check ran in a
            // separate callback.
            if (CommunityPosts::showChancesLeft(connection, userId) <= 0)
                return ErrorCode::NoShowChance;
            const auto id = CommunityPosts::addShowOff(connection, userId, text, request.images, now);
            return nlohmann::json { { "id", std::to_string(id) } };
        });
}

// --- The show-off board and the daily activities ------------------------

// "GetShowOrderList": a page of the square ("Uid" 0) or of a user's own posts.
Reply getShowOrderList(const Request& request, ServiceContext& context)
{
    const auto page = PageNumber::read(request.params());
    if (const auto* refusal = std::get_if<ErrorCode>(&page))
        return Reply::failure(*refusal);
    // Uid is required: 0 selects the square, and a negative value is malformed.
    const auto authorId = request.params().integer("Uid");
    if (!authorId)
        return Reply::failure(ErrorCode::MissingParameter);
    if (*authorId < 0)
        return Reply::failure(ErrorCode::MalformedRequest);
    // The page after the reader's last page of this list continues after its last post.
    const std::string list = "GetShowOrderList " + std::to_string(*authorId);
    // Page marks are kept per session sid and per list key. This way the square ("GetShowOrderList
    // 0") and each author's list ("GetShowOrderList 42") keep separate marks.
    const auto& reader = request.session->sid;
    const auto number = std::get<std::int64_t>(page);
    const ShowOffListQuery query { request.session->userId, *authorId, number,
        context.pageMarks->startOf(reader, list, number) };
    auto shown = context.database->read(
        [&](SQLite::Database& connection) {
            return ShowOffBoard::list(connection, query, context.site, *context.squarePageStarts);
        });
    // The mark is stored after the read, with the page number, its start and the last post shown,
    // so that startOf can use it on a later request.
    context.pageMarks->remember(reader, list, { query.page, query.after, shown.last });
    return Reply::success(std::move(shown.body));
}

// "GetShowOrderDetail": a post with a page of its replies.
Reply getShowOrderDetail(const Request& request, ServiceContext& context)
{
    const auto page = PageNumber::read(request.params());
    if (const auto* refusal = std::get_if<ErrorCode>(&page))
        return Reply::failure(*refusal);
    const auto postId = request.params().integer("Shid");
    if (!postId)
        return Reply::failure(ErrorCode::MissingParameter);
    return context.database->read([&](SQLite::Database& connection) {
        auto body = ShowOffBoard::detail(
            connection, request.session->userId, *postId, std::get<std::int64_t>(page), context.site);
        // An unknown post id gives UnknownPost rather than an empty body.
        return body ? Reply::success(std::move(*body)) : Reply::failure(ErrorCode::UnknownPost);
    });
}

// "PostOrderReplay": a reply to a post on the square, stored and paid once.
Reply postOrderReplay(const Request& request, ServiceContext& context)
{
    const auto postId = request.params().integer("At");
    if (!postId)
        return Reply::failure(ErrorCode::MissingParameter);
    // The text is checked before the write, so a refused text reaches no callback.
    const auto text = CommunityUpload::checkedText(request, "Content");
    if (const auto* refusal = std::get_if<ErrorCode>(&text))
        return Reply::failure(*refusal);
    const auto userId = request.session->userId;
    const auto now = context.now();
    return RequestTokens::write(
        request, context,
        [&](SQLite::Database& connection) {
            const auto stored = PostReplies::add(connection, userId, *postId, std::get<std::string>(text), now);
            // A refusal from PostReplies is mapped to its error reply by RefusalCodes.
            if (const auto* refusal = std::get_if<Refusal>(&stored))
                return RefusalCodes::reply(*refusal);
            const auto& reply = std::get<StoredReply>(stored);
            // The second object carries the accepted message next to the reply's time and beans.
            return Reply::success({ { "time", reply.time }, { "message", { { "message", reply.beans } } } },
                { { "message", CommunityUpload::kAcceptedMessage } });
        },
        [&](SQLite::Database& connection) -> std::optional<ErrorCode> {
            // The same reply sent again is answered as the first: it is no new text.
            if (PostReplies::repeatOf(connection, userId, *postId, std::get<std::string>(text), now))
                return std::nullopt;
            // New text goes through takeTextTurn, and any error it gives refuses the reply.
            return CommunityUpload::takeTextTurn(request, context);
        });
}

// "GetActList": a page of the daily activities.
Reply getActList(const Request& request, ServiceContext& context)
{
    const auto page = PageNumber::read(request.params());
    if (const auto* refusal = std::get_if<ErrorCode>(&page))
        return Reply::failure(*refusal);
    return context.database->read([&](SQLite::Database& connection) {
        return Reply::success(DailyActivities::page(connection, std::get<std::int64_t>(page), context.site));
    });
}

// "GetActDetail": an activity with a page of its comments.
Reply getActDetail(const Request& request, ServiceContext& context)
{
    const auto page = PageNumber::read(request.params());
    if (const auto* refusal = std::get_if<ErrorCode>(&page))
        return Reply::failure(*refusal);
    const auto activityId = request.params().integer("AtyId");
    if (!activityId)
        return Reply::failure(ErrorCode::MissingParameter);
    return context.database->read([&](SQLite::Database& connection) {
        auto body = DailyActivities::detail(connection, *activityId, std::get<std::int64_t>(page), context.site);
        // An unknown AtyId gives UnknownActivity.
        return body ? Reply::success(std::move(*body)) : Reply::failure(ErrorCode::UnknownActivity);
    });
}

// --- Share-to-earn --------------------------------------------------------

nlohmann::json shareEntryJson(const ShareRewards::Entry& entry, const SiteAddress& site)
{
    // Pic is an empty array when the entry has no picture, otherwise one element with the
    // picture's absolute URL and size.
    auto picture = nlohmann::json::array();
    if (!entry.pictureUrl.empty())
        picture.push_back({ { "Url", site.absolute(entry.pictureUrl) }, { "Width", entry.pictureWidth },
            { "Height", entry.pictureHeight } });
    auto tasks = nlohmann::json::array();
    for (const auto& task : entry.tasks)
        tasks.push_back({ { "ShareId", task.id }, { "Glod", task.beans }, { "IsShare", task.shared ? 1 : 0 } });
    // Links are made absolute with the site address; PraiseNum goes out as a string and IsPra as 1
    // or 0.
    return {
        { "ShareId", entry.id },
        { "Content", entry.content },
        { "Content2", entry.leadIn },
        { "Url", site.absolute(entry.link) },
        { "Pic", std::move(picture) },
        { "PraiseNum", std::to_string(entry.praises) },
        { "Time", entry.publishedAt },
        { "IsPra", entry.praised ? 1 : 0 },
        { "ShareList", std::move(tasks) },
    };
}

// "GetShareReward": a page of the share entries with the user's shares and praises.
Reply getShareReward(const Request& request, ServiceContext& context)
{
    const auto asked = PageNumber::read(request.params());
    if (const auto* refusal = std::get_if<ErrorCode>(&asked))
        return Reply::failure(*refusal);
    const auto page = std::get<std::int64_t>(asked);
    return context.database->read([&](SQLite::Database& connection) {
        const auto found = ShareRewards::page(connection, request.session->userId, page);
        auto shares = nlohmann::json::array();
        for (const auto& entry : found.entries)
            shares.push_back(shareEntryJson(entry, context.site));
        // CurPage echoes the page asked for, next to MaxPage from the query.
        return Reply::success({ { "CurPage", page }, { "MaxPage", found.maxPage }, { "Shares", std::move(shares) } });
    });
}

// "GetShareRewardGold": the beans of a share, paid once per user, entry and task.
Reply getShareRewardGold(const Request& request, ServiceContext& context)
{
    const auto& params = request.params();
    // Each id is read twice: as text for the signature, so the signature covers the id exactly as
    // it was sent, and as a number for the lookup.
    const auto entryText = params.text("Shid");
    const auto taskText = params.text("ShareId");
    const auto entryId = params.integer("Shid");
    const auto taskId = params.integer("ShareId");
    if (!entryText || !taskText || !entryId || !taskId)
        return Reply::failure(ErrorCode::MissingParameter);
    const auto expected = ShareRewards::shareSignature(request.session->sid, *entryText, *taskText);
    // A missing Sign compares as empty and fails. The comparison's time does not depend on where
    // the strings differ, and the check comes before any write.
    if (!Crypto::equalInConstantTime(expected, params.textOrEmpty("Sign")))
        return Reply::failure(ErrorCode::BadSignature);
    const auto now = context.now();
    return RequestTokens::write(request, context, [&](SQLite::Database& connection) {
        const auto payment = ShareRewards::rewardShare(connection, request.session->userId, *entryId, *taskId, now);
        // An unknown entry or task is answered as malformed.
        if (payment.outcome == ShareRewards::Outcome::Unknown)
            return Reply::failure(ErrorCode::MalformedRequest);
        return Reply::success({ { "Gold", payment.beans } });
    });
}

// "PutShareRewardUp": a praise of an entry, paid once per user and entry.
// "Status" 0 tells the client that this praise earned the beans of "Gold".
Reply putShareRewardUp(const Request& request, ServiceContext& context)
{
    const auto& params = request.params();
    const auto entryText = params.text("Shid");
    const auto entryId = params.integer("Shid");
    if (!entryText || !entryId)
        return Reply::failure(ErrorCode::MissingParameter);
    const auto expected = ShareRewards::praiseSignature(request.session->sid, *entryText);
    if (!Crypto::equalInConstantTime(expected, params.textOrEmpty("Sign")))
        return Reply::failure(ErrorCode::BadSignature);
    const auto now = context.now();
    return RequestTokens::write(request, context, [&](SQLite::Database& connection) {
        const auto payment = ShareRewards::praise(connection, request.session->userId, *entryId, now);
        if (payment.outcome == ShareRewards::Outcome::Unknown)
            return Reply::failure(ErrorCode::MalformedRequest);
        // Status 0 needs both a Paid outcome and beans above zero; any other outcome, or a
        // zero-bean payment, gives 1.
        const bool earned = payment.outcome == ShareRewards::Outcome::Paid && payment.beans > 0;
        return Reply::success({ { "Status", earned ? 0 : 1 }, { "Gold", payment.beans } });
    });
}

}

void ActivityUI::registerIn(Handlers& handlers)
{
    // Every handler added with add() needs a session; the two uploads below are registered through
    // addUpload instead.
    handlers.add("ActivityUI", "GetScratchInfo", SessionPolicy::Required, getScratchInfo);
    handlers.add("ActivityUI", "JoinScratch", SessionPolicy::Required, joinScratch);
    handlers.add("ActivityUI", "GetYaoInfo", SessionPolicy::Required, getYaoInfo);
    handlers.add("ActivityUI", "JoinYaoyao", SessionPolicy::Required, joinYaoyao);
    handlers.add("ActivityUI", "GetGuessGoldInfo", SessionPolicy::Required, getGuessGoldInfo);
    handlers.add("ActivityUI", "JoinGuessGold", SessionPolicy::Required, joinGuessGold);
    // --- Comments and show-off posts ---
    handlers.addUpload("ActivityUI", "PostCommit", { postCommitBeforeDecoding, CommunityPhotos::checkHeader }, postCommit);
    handlers.addUpload(
        "ActivityUI", "PostShowOrder", { postShowOrderBeforeDecoding, CommunityPhotos::checkHeader }, postShowOrder);
    // --- The show-off board and the daily activities ---
    handlers.add("ActivityUI", "GetShowOrderList", SessionPolicy::Required, getShowOrderList);
    handlers.add("ActivityUI", "GetShowOrderDetail", SessionPolicy::Required, getShowOrderDetail);
    handlers.add("ActivityUI", "PostOrderReplay", SessionPolicy::Required, postOrderReplay);
    handlers.add("ActivityUI", "GetActList", SessionPolicy::Required, getActList);
    handlers.add("ActivityUI", "GetActDetail", SessionPolicy::Required, getActDetail);
    // --- Share-to-earn ---
    handlers.add("ActivityUI", "GetShareReward", SessionPolicy::Required, getShareReward);
    handlers.add("ActivityUI", "GetShareRewardGold", SessionPolicy::Required, getShareRewardGold);
    handlers.add("ActivityUI", "PutShareRewardUp", SessionPolicy::Required, putShareRewardUp);
}

}
