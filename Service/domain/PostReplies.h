#pragma once

// Replies to the show-off posts on the square. A user's first reply to a
// post earns the beans of the setting "show_reply_beans", paid through the
// BeanLedger in the reply's transaction; later replies to the same post
// earn nothing, so replying cannot be farmed. The client sends a reply
// again when it timed out waiting, without any token of its own; the same
// text from the same user to the same post within kRepeatWindowSeconds is
// therefore taken as that reply sent again: it is stored and paid once, and
// answered as the first was. Runs inside the caller's write transaction.

#include "base/Refusal.h"

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

namespace service {

struct StoredReply {
    std::int64_t replyId = 0;
    // When the reply was stored, seconds since 1970.
    std::int64_t time = 0;
    std::int64_t beans = 0;
};

class PostReplies {
public:
    // Longer than the client's three tries of ten seconds each.
    static constexpr std::int64_t kRepeatWindowSeconds = 60;

    // UnknownPost when the post is not on the square.
    static std::variant<StoredReply, Refusal> add(SQLite::Database& connection, std::int64_t userId,
        std::int64_t postId, const std::string& text, std::int64_t now);
    // The reply that `add` would answer this one with as the same reply sent again, if any.
    static std::optional<StoredReply> repeatOf(SQLite::Database& connection, std::int64_t userId, std::int64_t postId,
        const std::string& text, std::int64_t now);
};

}
