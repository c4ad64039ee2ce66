#pragma once

// The user's bean log as the income and expense screen reads it, in pages
// of kEntriesPerPage, newest first: every line BeanLedger wrote for the
// user, or only those that brought beans (income) or took them (spending).
// Each entry is {"Id", "Message": what the beans were for, in words, "Value":
// the signed amount ("+30", "-500"), "Time": seconds since 1970}; a page is
// {"CurPage", "MaxPage", "MaxNum": the entries of that kind, "UserLog"}. A
// page past the last is empty. Reads on a connection the caller holds.

#include <SQLiteCpp/Database.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace service {

enum class BeanLogKind { All, Income, Spending };

class BeanLog {
public:
    static constexpr std::int64_t kEntriesPerPage = 10;

    // The kind a request's "Type" names: "0" all, "1" income, "2" spending.
    static std::optional<BeanLogKind> kindNamed(std::string_view type);

    static nlohmann::json page(SQLite::Database& connection, std::int64_t userId, BeanLogKind kind, std::int64_t page);

    // The words of a ledger line's reason; a reason without words of its own
    // reads as a change of beans.
    static std::string messageFor(std::string_view reason);
};

}
