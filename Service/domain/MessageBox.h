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

#include "store/UploadedImage.h"

#include <SQLiteCpp/Database.h>
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace service {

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
    };

    // "Msg" is null when the user has no message at all, and an empty list
    // for a page past the last. Without `olderThan` the page is found by its
    // number; with it, the page holds the messages listed after that message
    // id, so that messages arriving or deleted between pages move no
    // message onto two pages or none.
    static ListedPage page(SQLite::Database& connection, std::int64_t userId, std::int64_t page,
        std::optional<std::int64_t> olderThan = std::nullopt);

    // The user's messages of `messageIds` were listed to the user: they no
    // longer count as unread.
    static void markRead(SQLite::Database& connection, std::int64_t userId, const std::vector<std::int64_t>& messageIds);

    // Takes a message out of the user's list; false when the list has no
    // message of that id.
    static bool remove(SQLite::Database& connection, std::int64_t userId, std::int64_t messageId, std::int64_t now);
};

}
