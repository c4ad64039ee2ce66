#include "domain/BeanLog.h"

#include <SQLiteCpp/Statement.h>

#include <array>
#include <utility>

namespace service {

namespace {

struct ReasonWords {
    std::string_view reason;
    std::string_view words;
};

constexpr std::array<ReasonWords, 19> kReasonWords { {
    { "welcome", "新用户奖励" },
    { "operator", "客服补发金豆" },
    { "seed", "初始金豆" },
    { "sign_in", "任务签到奖励" },
    { "screenshot", "截图任务奖励" },
    { "task_step", "完成任务奖励" },
    { "shake", "摇一摇奖励" },
    { "scratch", "刮刮卡奖励" },
    { "guess_bet", "猜数字下注" },
    { "guess_win", "猜数字中奖" },
    { "order", "兑换奖品" },
    { "show_post", "晒单奖励" },
    { "show_reply", "晒单回复奖励" },
    { "nickname_gift", "完善昵称奖励" },
    { "avatar_gift", "设置头像奖励" },
    { "share", "分享奖励" },
    { "share_praise", "点赞奖励" },
    { "invite_install", "邀请好友奖励" },
    { "invite_task", "好友完成任务奖励" },
} };

constexpr std::string_view kOtherWords = "金豆变动";

// The condition on bean_log.delta that selects a kind.
const char* deltaCondition(BeanLogKind kind)
{
    switch (kind) {
    case BeanLogKind::Income:
        return " AND delta > 0";
    case BeanLogKind::Spending:
        return " AND delta < 0";
    case BeanLogKind::All:
        break;
    }
    return "";
}

std::int64_t countOf(SQLite::Database& connection, std::int64_t userId, BeanLogKind kind)
{
    SQLite::Statement query(connection, std::string("SELECT COUNT(*) FROM bean_log WHERE user_id = ?") + deltaCondition(kind));
    query.bind(1, userId);
    query.executeStep();
    return query.getColumn(0).getInt64();
}

std::string signedAmount(std::int64_t delta)
{
    return (delta > 0 ? "+" : "") + std::to_string(delta);
}

}

std::optional<BeanLogKind> BeanLog::kindNamed(std::string_view type)
{
    if (type == "0")
        return BeanLogKind::All;
    if (type == "1")
        return BeanLogKind::Income;
    if (type == "2")
        return BeanLogKind::Spending;
    return std::nullopt;
}

std::string BeanLog::messageFor(std::string_view reason)
{
    for (const auto& entry : kReasonWords) {
        if (entry.reason == reason)
            return std::string(entry.words);
    }
    return std::string(kOtherWords);
}

nlohmann::json BeanLog::page(SQLite::Database& connection, std::int64_t userId, BeanLogKind kind, std::int64_t page)
{
    const auto total = countOf(connection, userId, kind);
    const auto pages = (total + kEntriesPerPage - 1) / kEntriesPerPage;
    SQLite::Statement query(connection,
        std::string("SELECT id, reason, delta, created_at FROM bean_log WHERE user_id = :user") + deltaCondition(kind)
            + " ORDER BY id DESC LIMIT :limit OFFSET :offset");
    query.bind(":user", userId);
    query.bind(":limit", kEntriesPerPage);
    query.bind(":offset", (page - 1) * kEntriesPerPage);
    auto entries = nlohmann::json::array();
    while (query.executeStep()) {
        entries.push_back({
            { "Id", query.getColumn(0).getInt64() },
            { "Message", messageFor(query.getColumn(1).getString()) },
            { "Value", signedAmount(query.getColumn(2).getInt64()) },
            { "Time", query.getColumn(3).getInt64() },
        });
    }
    return { { "CurPage", page }, { "MaxPage", pages }, { "MaxNum", total }, { "UserLog", std::move(entries) } };
}

}
