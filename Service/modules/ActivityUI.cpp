#include "modules/ActivityUI.h"

#include "domain/CommunityPosts.h"
#include "domain/GuessGame.h"
#include "domain/ScratchCard.h"
#include "domain/ShakeDraw.h"
#include "modules/CommunityUpload.h"

namespace service {

namespace {

// A comment earns nothing by itself; the operator rewards good ones by hand.
constexpr int kCommentBeans = 0;

constexpr std::int64_t kLowestDigit = 0;
constexpr std::int64_t kHighestDigit = 9;

nlohmann::json scratchState(const ScratchCard::State& state)
{
    return { { "SNum", state.chances }, { "SWin", state.level } };
}

nlohmann::json shakeState(const ShakeDraw::State& state)
{
    return { { "FNum", state.freeDraws }, { "MNum", state.taskDraws } };
}

nlohmann::json lastPeriodJson(const std::optional<GuessGame::LastPeriod>& last)
{
    if (!last)
        return { { "LResult", "-" }, { "LBets", GuessGame::kNoBet }, { "LGold", 0 }, { "LNum", 0 }, { "LWinGold", 0 } };
    return { { "LResult", last->result }, { "LBets", last->bet }, { "LGold", last->paidOut }, { "LNum", last->winners },
        { "LWinGold", last->won } };
}

// "GetScratchInfo": the prize table, the chances and the live card's level.
Reply getScratchInfo(const Request& request, ServiceContext& context)
{
    return context.database->write([&](SQLite::Database& connection) {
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
    auto token = request.params().text("random");
    if (!token)
        return Reply::failure(ErrorCode::MissingParameter);
    auto now = context.now();
    return context.database->write([&](SQLite::Database& connection) {
        return Reply::success(scratchState(ScratchCard::claim(connection, request.session->userId, *token, now)));
    });
}

// "GetYaoInfo": the draws left and the range of a win.
Reply getYaoInfo(const Request& request, ServiceContext& context)
{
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
    auto token = request.params().text("time");
    if (!token)
        return Reply::failure(ErrorCode::MissingParameter);
    auto today = context.config.today();
    auto now = context.now();
    return context.database->write([&](SQLite::Database& connection) {
        auto outcome = ShakeDraw::draw(connection, request.session->userId, *token, today, now);
        auto body = shakeState(outcome.state);
        body["Gold"] = outcome.beans;
        return Reply::success(std::move(body));
    });
}

// "GetGuessGoldInfo": the open period and the last drawn one.
Reply getGuessGoldInfo(const Request& request, ServiceContext& context)
{
    auto now = context.now();
    return context.database->write([&](SQLite::Database& connection) {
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
    return context.database->write([&](SQLite::Database& connection) {
        auto outcome = GuessGame::bet(connection, request.session->userId, static_cast<int>(*digit), now,
            context.config.utcOffsetSeconds);
        return Reply::success({ { "status", outcome == GuessGame::BetOutcome::Accepted ? 1 : 0 } });
    });
}

// --- Comments and show-off posts ----------------------------------------

// "PostCommit": a comment with its photos on an activity, stored once per token.
Reply postCommit(const Request& request, ServiceContext& context)
{
    const auto activityId = request.params().integer("AId");
    if (!activityId || *activityId <= 0)
        return Reply::failure(ErrorCode::MissingParameter);
    const auto userId = request.session->userId;
    const auto now = context.now();
    return CommunityUpload::handle(request, context, "Content",
        [&](SQLite::Database& connection, const std::string& text) -> CommunityUpload::Outcome {
            const auto id = CommunityPosts::addComment(connection, userId, *activityId, text, request.body.images, now);
            return nlohmann::json { { "id", std::to_string(id) }, { "Msg", { { "message", kCommentBeans } } } };
        });
}

// "PostShowOrder": a show-off post of a shipped prize, stored once per token, to be reviewed.
Reply postShowOrder(const Request& request, ServiceContext& context)
{
    const auto userId = request.session->userId;
    const auto now = context.now();
    return CommunityUpload::handle(request, context, "Content",
        [&](SQLite::Database& connection, const std::string& text) -> CommunityUpload::Outcome {
            if (request.body.images.empty())
                return ErrorCode::BadUpload;
            if (CommunityPosts::showChancesLeft(connection, userId) <= 0)
                return ErrorCode::NoShowChance;
            const auto id = CommunityPosts::addShowOff(connection, userId, text, request.body.images, now);
            return nlohmann::json { { "id", std::to_string(id) } };
        });
}

}

void ActivityUI::registerIn(Dispatcher& dispatcher)
{
    dispatcher.add("ActivityUI", "GetScratchInfo", SessionPolicy::Required, getScratchInfo);
    dispatcher.add("ActivityUI", "JoinScratch", SessionPolicy::Required, joinScratch);
    dispatcher.add("ActivityUI", "GetYaoInfo", SessionPolicy::Required, getYaoInfo);
    dispatcher.add("ActivityUI", "JoinYaoyao", SessionPolicy::Required, joinYaoyao);
    dispatcher.add("ActivityUI", "GetGuessGoldInfo", SessionPolicy::Required, getGuessGoldInfo);
    dispatcher.add("ActivityUI", "JoinGuessGold", SessionPolicy::Required, joinGuessGold);
    // --- Comments and show-off posts ---
    dispatcher.add("ActivityUI", "PostCommit", SessionPolicy::Required, postCommit);
    dispatcher.add("ActivityUI", "PostShowOrder", SessionPolicy::Required, postShowOrder);
}

}
