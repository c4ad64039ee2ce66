#include "domain/MessageBox.h"

#include "store/ImageStore.h"

#include <SQLiteCpp/Statement.h>

namespace service {

namespace {

constexpr int kUserType = 2;
constexpr int kOperatorType = 1;
constexpr int kSystemType = 3;
constexpr const char* kShownStatus = "1";

// The messages the user sees, as a condition on the table messages.
constexpr const char* kVisible =
    "(messages.user_id = :user OR messages.user_id IS NULL) "
    "AND NOT EXISTS (SELECT 1 FROM message_hides WHERE message_hides.user_id = :user "
    "AND message_hides.message_id = messages.id)";

int typeOf(const std::string& sender)
{
    if (sender == "user")
        return kUserType;
    return sender == "system" ? kSystemType : kOperatorType;
}

std::int64_t visibleCount(SQLite::Database& connection, std::int64_t userId)
{
    SQLite::Statement count(connection, std::string("SELECT COUNT(*) FROM messages WHERE ") + kVisible);
    count.bind(":user", userId);
    count.executeStep();
    return count.getColumn(0).getInt64();
}

}

std::int64_t MessageBox::addQuestion(SQLite::Database& connection, std::int64_t userId, const std::string& text,
    const std::vector<UploadedImage>& photos, std::int64_t now)
{
    SQLite::Statement insert(connection,
        "INSERT INTO messages (user_id, sender, content, is_read, created_at) VALUES (?, 'user', ?, 1, ?)");
    insert.bind(1, userId);
    insert.bind(2, text);
    insert.bind(3, now);
    insert.exec();
    const auto messageId = connection.getLastInsertRowid();
    int position = 0;
    for (const auto& photo : photos) {
        SQLite::Statement link(connection,
            "INSERT INTO message_images (message_id, position, image_id) VALUES (?, ?, ?)");
        link.bind(1, messageId);
        link.bind(2, position++);
        link.bind(3, ImageStore::save(connection, userId, photo, now));
        link.exec();
    }
    return messageId;
}

nlohmann::json MessageBox::page(SQLite::Database& connection, std::int64_t userId, std::int64_t page)
{
    const auto total = visibleCount(connection, userId);
    const auto pages = total == 0 ? 1 : (total + kMessagesPerPage - 1) / kMessagesPerPage;
    nlohmann::json reply = { { "CurPage", page }, { "MaxPage", pages }, { "Msg", nullptr } };
    if (total == 0)
        return reply;
    SQLite::Statement query(connection,
        std::string("SELECT messages.id, messages.sender, messages.content, messages.created_at, "
                    "(SELECT COUNT(*) FROM message_images WHERE message_images.message_id = messages.id) "
                    "FROM messages WHERE ")
            + kVisible + " ORDER BY messages.created_at DESC, messages.id DESC LIMIT :limit OFFSET :offset");
    query.bind(":user", userId);
    query.bind(":limit", kMessagesPerPage);
    query.bind(":offset", (page - 1) * kMessagesPerPage);
    auto messages = nlohmann::json::array();
    while (query.executeStep()) {
        std::string shown;
        for (auto photos = query.getColumn(4).getInt64(); photos > 0; --photos)
            shown += kPictureMarker;
        shown += query.getColumn(2).getString();
        messages.push_back({
            { "Id", query.getColumn(0).getInt64() },
            { "Msg", shown },
            { "Status", kShownStatus },
            { "Time", query.getColumn(3).getInt64() },
            { "Type", typeOf(query.getColumn(1).getString()) },
        });
    }
    reply["Msg"] = std::move(messages);
    return reply;
}

bool MessageBox::remove(SQLite::Database& connection, std::int64_t userId, std::int64_t messageId, std::int64_t now)
{
    SQLite::Statement visible(connection, std::string("SELECT 1 FROM messages WHERE messages.id = :id AND ") + kVisible);
    visible.bind(":id", messageId);
    visible.bind(":user", userId);
    if (!visible.executeStep())
        return false;
    SQLite::Statement hide(connection, "INSERT INTO message_hides (user_id, message_id, hidden_at) VALUES (?, ?, ?)");
    hide.bind(1, userId);
    hide.bind(2, messageId);
    hide.bind(3, now);
    hide.exec();
    return true;
}

}
