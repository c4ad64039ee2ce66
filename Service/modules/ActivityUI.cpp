#include "modules/ActivityUI.h"

#include "domain/CommunityPosts.h"
#include "modules/CommunityUpload.h"

namespace service {

namespace {

// A comment earns nothing by itself; the operator rewards good ones by hand.
constexpr int kCommentBeans = 0;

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
    // --- Comments and show-off posts ---
    dispatcher.add("ActivityUI", "PostCommit", SessionPolicy::Required, postCommit);
    dispatcher.add("ActivityUI", "PostShowOrder", SessionPolicy::Required, postShowOrder);
}

}
