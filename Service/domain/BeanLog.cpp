/*
 * Turns a user's bean_log rows into pages for the client. page takes the kind's total from the
 * kept counts, binds a top place and a limit into the kind's query, and maps each row to an entry.
 * messageFor turns the stored reason into display words and signedAmount formats the delta.
 * kindNamed maps the request's type text to a kind before page is called.
 */
#include "domain/BeanLog.h"

#include "domain/KeptCounts.h"
#include "domain/Paging.h"
#include "store/PreparedStatement.h"

#include <SQLiteCpp/Statement.h>

#include <array>
#include <utility>

namespace service {

namespace {

// Pairs a reason stored in bean_log with the words shown for it.
struct ReasonWords {
    std::string_view reason;
    std::string_view words;
};

// Searched in order by messageFor; a reason listed twice would show its first words.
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

// Shown for any reason not in kReasonWords.
constexpr std::string_view kOtherWords = "金豆变动";

// The lines of a page of a kind, newest first, by their place in the user's
// list (:top the place of the page's newest line): all lines by their place,
// income by its positive place among the income, spending by its negative one.
const char* pageQuery(BeanLogKind kind)
{
    switch (kind) {
    case BeanLogKind::Income:
        return "SELECT id, reason, delta, created_at FROM bean_log WHERE user_id = :user "
               "AND kind_place BETWEEN 1 AND :top ORDER BY kind_place DESC LIMIT :limit";
    case BeanLogKind::Spending:
        return "SELECT id, reason, delta, created_at FROM bean_log WHERE user_id = :user "
               "AND kind_place BETWEEN -:top AND -1 ORDER BY kind_place LIMIT :limit";
    case BeanLogKind::All:
        break;
    }
    return "SELECT id, reason, delta, created_at FROM bean_log WHERE user_id = :user "
           "AND place <= :top ORDER BY place DESC LIMIT :limit";
}

// Spending has no count of its own: it is all ledger lines minus income lines, so both kept counts
// must be current for it to be right.
std::int64_t countOf(SQLite::Database& connection, std::int64_t userId, BeanLogKind kind)
{
    switch (kind) {
    case BeanLogKind::Income:
        return KeptCounts::of(connection, userId, UserCount::IncomeLines);
    case BeanLogKind::Spending:
        return KeptCounts::of(connection, userId, UserCount::LedgerLines)
            - KeptCounts::of(connection, userId, UserCount::IncomeLines);
    case BeanLogKind::All:
        break;
    }
    return KeptCounts::of(connection, userId, UserCount::LedgerLines);
}

// Only positive amounts get a sign added: 30 gives "+30", -500 gives "-500" from to_string, and 0
// gives "0".
std::string signedAmount(std::int64_t delta)
{
    return std::string(delta > 0 ? "+" : "").append(std::to_string(delta));
}

}

// Any text other than "0", "1" or "2", including an empty one, names no kind.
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
    // A linear scan over the 19 entries, comparing exact text.
    for (const auto& entry : kReasonWords) {
        if (entry.reason == reason)
            return std::string(entry.words);
    }
    return std::string(kOtherWords);
}

nlohmann::json BeanLog::page(SQLite::Database& connection, std::int64_t userId, BeanLogKind kind, std::int64_t page)
{
    const auto total = countOf(connection, userId, kind);
    // Rounds up: a total of 23 gives 3 pages, 20 gives 2, and 0 gives 0.
    const auto pages = (total + kEntriesPerPage - 1) / kEntriesPerPage;
    PreparedStatement query(connection, pageQuery(kind));
    query->bind(":user", userId);
    // The top place is the total less the page's offset, so the query counts down from the newest
    // line the page should start at.
    query->bind(":top", total - Paging::offsetOf(page, kEntriesPerPage));
    query->bind(":limit", kEntriesPerPage);
    auto entries = nlohmann::json::array();
    while (query->executeStep()) {
        entries.push_back({
            { "Id", query->getColumn(0).getInt64() },
            { "Message", messageFor(query->getColumn(1).getString()) },
            { "Value", signedAmount(query->getColumn(2).getInt64()) },
            { "Time", query->getColumn(3).getInt64() },
        });
    }
    // MaxNum is the total of the chosen kind, not of every line.
    return { { "CurPage", page }, { "MaxPage", pages }, { "MaxNum", total }, { "UserLog", std::move(entries) } };
}

}
