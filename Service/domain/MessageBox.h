#pragma once

// A user's message list: the user's questions, the operator's messages to
// the user and the system messages to everyone, newest first, in pages of
// kMessagesPerPage, less those the user deleted. A question keeps its
// photos; its listed text starts with one "[图片]" per photo, as the client
// shows it. Texts are stored as sent (line breaks as backslash and n).
// "Type" is 2 for the user's questions, 1 for the operator's messages and
// 3 for system messages. An operator's message counts as unread (the
// profile's "MsgNum") until a page has listed it to the user. Runs on a
// connection the caller holds.

#include "domain/PageMarks.h"
#include "store/UploadedImage.h"

#include <SQLiteCpp/Database.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace service {

struct MessageListQuery {
    std::int64_t userId = 0;
    std::int64_t page = 1;
    // The last message the client holds ("LastMid"): the page lists the
    // messages after it.
    std::optional<std::int64_t> afterMessage;
    // Where the reader's page before this one ended, when the service knows
    // (PageMarks): the page lists the messages after that place.
    std::optional<ListKey> after;
};

class MessageBox {
public:
    static constexpr std::int64_t kMessagesPerPage = 10;
    static constexpr const char* kPictureMarker = "[图片]";

    // The new question's id.
    static std::int64_t addQuestion(SQLite::Database& connection, std::int64_t userId, const std::string& text,
        const std::vector<UploadedImage>& photos, std::int64_t now);

    struct ListedPage {
        // {"CurPage", "MaxPage", "Msg"}.
        nlohmann::json reply;
        // The operator's messages on the page that were unread until now.
        std::vector<std::int64_t> unread;
        // The place of the page's last message in the list; nothing for an
        // empty page.
        std::optional<ListKey> last;
    };

    // "Msg" is null when the user has no message at all, and an empty list
    // for a page past the last. A page that starts after a message, or after
    // a place in the list, holds the messages listed after it, found in the
    // list's indexes at the cost of the page, so that messages arriving or
    // deleted between pages move no message onto two pages or none; any
    // other page is found by its number.
    static ListedPage page(SQLite::Database& connection, const MessageListQuery& query);

    // The user's messages of `messageIds` were listed to the user: they no
    // longer count as unread.
    static void markRead(SQLite::Database& connection, std::int64_t userId, const std::vector<std::int64_t>& messageIds);

    // Takes a message out of the user's list; false when the list has no
    // message of that id.
    static bool remove(SQLite::Database& connection, std::int64_t userId, std::int64_t messageId, std::int64_t now);
};

}
