/*
 * Builds the invitation screen's dictionary and records the shares clients report. info checks
 * that the user exists, builds the user's link once through linkFor, puts that link in place of
 * the placeholder in each operator method text, and then adds the friend count, the kept invite
 * beans and the reward settings. single serves the one-number COUNT queries.
 */
#include "domain/InviteProgram.h"

#include "domain/KeptCounts.h"
#include "store/PreparedStatement.h"
#include "store/Settings.h"

#include <SQLiteCpp/Statement.h>

namespace service {

namespace {

constexpr const char* kSiteSetting = "invite_site_url";
constexpr const char* kInfoSetting = "invite_info";
constexpr const char* kInstallGoldSetting = "invite_gold";
constexpr const char* kTaskGoldSetting = "invite_task_gold";
constexpr const char* kCodeParameter = "?code=";

std::string withLink(std::string text, const std::string& link)
{
    const std::string placeholder = InviteProgram::kUrlPlaceholder;
    // The search resumes after the inserted link, so each placeholder is replaced once and a link
    // that itself contains "{url}" is not expanded again; "Join {url} or {url}" gets the link
    // twice.
    for (auto at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + link.size()))
        text.replace(at, placeholder.size(), link);
    return text;
}

std::int64_t single(SQLite::Database& connection, const char* sql, std::int64_t userId)
{
    // The query must yield a row; both COUNT queries passed here always yield exactly one.
    PreparedStatement query(connection, sql);
    query->bind(1, userId);
    query->executeStep();
    return query->getColumn(0).getInt64();
}

}

std::string InviteProgram::linkFor(SQLite::Database& connection, std::int64_t userId)
{
    PreparedStatement query(connection, "SELECT COALESCE(invite_code, '') FROM users WHERE id = ?");
    query->bind(1, userId);
    // An unknown user, or one without a code, gets an empty code, so the link still ends in
    // "?code=".
    const std::string code = query->executeStep() ? query->getColumn(0).getString() : std::string();
    return Settings::text(connection, kSiteSetting) + kCodeParameter + code;
}

std::optional<nlohmann::json> InviteProgram::info(SQLite::Database& connection, const SiteAddress& site,
                                                  std::int64_t userId)
{
    // The existence check comes first because linkFor alone would give an unknown user a link with
    // an empty code.
    PreparedStatement user(connection, "SELECT 1 FROM users WHERE id = ?");
    user->bind(1, userId);
    if (!user->executeStep())
        return std::nullopt;
    const std::string link = linkFor(connection, userId);
    auto methods = nlohmann::json::array();
    // Methods follow sort_order, and id breaks ties.
    PreparedStatement query(connection, "SELECT output, pic FROM invite_methods ORDER BY sort_order, id");
    while (query->executeStep()) {
        nlohmann::json method { { "Output", withLink(query->getColumn(0).getString(), link) }, { "Url", link } };
        // An empty pic leaves "Pic" out; any other is made absolute through site.
        if (const std::string pic = query->getColumn(1).getString(); !pic.empty())
            method["Pic"] = site.absolute(pic);
        methods.push_back(std::move(method));
    }
    // FriendGold is the kept invite-bean count, not a sum over the bean log; YGold and TGold are
    // read with 0 as their default.
    return nlohmann::json {
        { "Info", Settings::text(connection, kInfoSetting) },
        { "Method", std::move(methods) },
        { "FriendNum", single(connection, "SELECT COUNT(*) FROM users WHERE invited_by = ?", userId) },
        { "FriendGold", KeptCounts::of(connection, userId, UserCount::InviteBeans) },
        { "YGold", Settings::integer(connection, kInstallGoldSetting, 0) },
        { "TGold", Settings::integer(connection, kTaskGoldSetting, 0) },
    };
}

void InviteProgram::recordShare(SQLite::Database& connection, std::int64_t userId, const std::string& platform,
                                int state, std::int64_t now)
{
    PreparedStatement insert(connection,
        "INSERT INTO invite_shares (user_id, platform, state, created_at) VALUES (?, ?, ?, ?)");
    insert->bind(1, userId);
    insert->bind(2, platform);
    insert->bind(3, state);
    insert->bind(4, now);
    insert->exec();
}

std::int64_t InviteProgram::shareCount(SQLite::Database& connection, std::int64_t userId)
{
    return single(connection, "SELECT COUNT(*) FROM invite_shares WHERE user_id = ?", userId);
}

}
