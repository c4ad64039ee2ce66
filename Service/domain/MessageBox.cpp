#include "domain/MessageBox.h"

#include "domain/KeptCounts.h"
#include "domain/Paging.h"
#include "store/ImageStore.h"
#include "store/PreparedStatement.h"

#include <SQLiteCpp/Statement.h>

#include <algorithm>
#include <limits>
#include <optional>

namespace service {

namespace {

constexpr int kUserType = 2;
constexpr int kOperatorType = 1;
constexpr int kSystemType = 3;
constexpr const char* kShownStatus = "1";

// The messages the user has not deleted, as a condition on the table messages.
constexpr const char* kHiddenCheck = "NOT EXISTS (SELECT 1 FROM message_hides WHERE message_hides.user_id = :user "
                                     "AND message_hides.message_id = messages.id)";

// The messages the user sees, as a condition on the table messages.
std::string visibleCondition()
{
    return std::string("(messages.user_id = :user OR messages.user_id IS NULL) AND ") + kHiddenCheck;
}

int typeOf(const std::string& sender)
{
    if (sender == "user")
        return kUserType;
    return sender == "system" ? kSystemType : kOperatorType;
}

std::int64_t visibleCount(SQLite::Database& connection, std::int64_t userId)
{
    return KeptCounts::total(connection, ListTotal::SystemMessages)
        + KeptCounts::of(connection, userId, UserCount::OwnMessages);
}

// The place before the list's first message: the messages listed after a
// place are those before it in time, or of the same time with a smaller id.
ListKey newest()
{
    return { std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::max() };
}

// The place of a listed message; a message no longer stored (its author's
// account was removed) has none, and the list holds nothing after it.
std::optional<ListKey> placeOf(SQLite::Database& connection, std::int64_t messageId)
{
    PreparedStatement query(connection, "SELECT created_at FROM messages WHERE id = ?");
    query->bind(1, messageId);
    if (!query->executeStep())
        return std::nullopt;
    return ListKey { query->getColumn(0).getInt64(), messageId };
}

// Where the page starts: after the message the client names, after the
// place the reader's page before ended, or at the list's newest message.
std::optional<ListKey> startOf(SQLite::Database& connection, const MessageListQuery& query)
{
    if (query.afterMessage)
        return placeOf(connection, *query.afterMessage);
    return query.after.value_or(newest());
}

enum class ReadFrom { Newest, Oldest };

// Which stretch of the list a page read takes: `count` messages after
// stepping over `skipped` of them, counted from one end of the list.
struct ListStretch {
    ReadFrom from = ReadFrom::Newest;
    std::int64_t skipped = 0;
    std::int64_t count = 0;
};

// A page found by its number is read from the nearer end of the list, so
// that the last pages, like the first, step over a page or two and not the
// whole list; the kept count of the list tells where its end is.
ListStretch stretchOf(std::int64_t offset, std::int64_t total, std::int64_t perPage)
{
    if (offset >= total)
        return { ReadFrom::Newest, offset, perPage };
    const auto fromOldest = total - offset - perPage;
    if (fromOldest >= offset)
        return { ReadFrom::Newest, offset, perPage };
    return { ReadFrom::Oldest, std::max<std::int64_t>(0, fromOldest), std::min(perPage, total - offset) };
}

// The ids of the listed messages of one owner (the user's own, or
// everyone's), as one side of the list's union: each side is read in list
// order from its index, which holds all it needs.
std::string listedOf(const char* owner)
{
    return std::string("SELECT messages.id AS id, messages.created_at AS created_at FROM messages WHERE ") + owner
        + " AND (messages.created_at, messages.id) < (:time, :id) AND " + kHiddenCheck;
}

// A stretch of the list, in list order: the stretch's ids are found in the
// indexes first, then only its own messages are read.
std::string stretchQuery(ReadFrom from)
{
    const char* direction = from == ReadFrom::Newest ? "DESC" : "ASC";
    return "WITH stretch AS MATERIALIZED (" + listedOf("messages.user_id = :user") + " UNION ALL "
        + listedOf("messages.user_id IS NULL") + " ORDER BY created_at " + direction + ", id " + direction
        + " LIMIT :limit OFFSET :offset) "
          "SELECT messages.id, messages.sender, messages.content, messages.created_at, "
          "(SELECT COUNT(*) FROM message_images WHERE message_images.message_id = messages.id), messages.is_read "
          "FROM stretch JOIN messages ON messages.id = stretch.id ORDER BY stretch.created_at DESC, stretch.id DESC";
}

}

std::int64_t MessageBox::addQuestion(SQLite::Database& connection, std::int64_t userId, const std::string& text,
    const std::vector<UploadedImage>& photos, std::int64_t now)
{
    PreparedStatement insert(connection,
        "INSERT INTO messages (user_id, sender, content, is_read, created_at) VALUES (?, 'user', ?, 1, ?)");
    insert->bind(1, userId);
    insert->bind(2, text);
    insert->bind(3, now);
    insert->exec();
    const auto messageId = connection.getLastInsertRowid();
    int position = 0;
    for (const auto& photo : photos) {
        PreparedStatement link(connection,
            "INSERT INTO message_images (message_id, position, image_id) VALUES (?, ?, ?)");
        link->bind(1, messageId);
        link->bind(2, position++);
        link->bind(3, ImageStore::save(connection, userId, photo, now));
        link->exec();
    }
    return messageId;
}

MessageBox::ListedPage MessageBox::page(SQLite::Database& connection, const MessageListQuery& list)
{
    const auto total = visibleCount(connection, list.userId);
    const auto pages = total == 0 ? 1 : (total + kMessagesPerPage - 1) / kMessagesPerPage;
    ListedPage listed { { { "CurPage", list.page }, { "MaxPage", pages }, { "Msg", nullptr } }, {}, std::nullopt };
    if (total == 0)
        return listed;
    const auto start = startOf(connection, list);
    listed.reply["Msg"] = nlohmann::json::array();
    if (!start)
        return listed;
    const bool byNumber = !list.afterMessage && !list.after;
    const auto stretch = byNumber ? stretchOf(Paging::offsetOf(list.page, kMessagesPerPage), total, kMessagesPerPage)
                                  : ListStretch { ReadFrom::Newest, 0, kMessagesPerPage };
    PreparedStatement query(connection, stretchQuery(stretch.from));
    query->bind(":user", list.userId);
    query->bind(":time", start->time);
    query->bind(":id", start->id);
    query->bind(":limit", stretch.count);
    query->bind(":offset", stretch.skipped);
    auto& messages = listed.reply["Msg"];
    while (query->executeStep()) {
        std::string shown;
        for (auto photos = query->getColumn(4).getInt64(); photos > 0; --photos)
            shown += kPictureMarker;
        shown += query->getColumn(2).getString();
        const auto id = query->getColumn(0).getInt64();
        const auto type = typeOf(query->getColumn(1).getString());
        const auto time = query->getColumn(3).getInt64();
        messages.push_back({
            { "Id", id },
            { "Msg", shown },
            { "Status", kShownStatus },
            { "Time", time },
            { "Type", type },
        });
        listed.last = ListKey { time, id };
        if (type == kOperatorType && query->getColumn(5).getInt() == 0)
            listed.unread.push_back(id);
    }
    return listed;
}

void MessageBox::markRead(SQLite::Database& connection, std::int64_t userId, const std::vector<std::int64_t>& messageIds)
{
    PreparedStatement mark(connection, "UPDATE messages SET is_read = 1 WHERE id = ? AND user_id = ? AND is_read = 0");
    for (const auto id : messageIds) {
        mark->bind(1, id);
        mark->bind(2, userId);
        mark->exec();
        mark->reset();
    }
}

bool MessageBox::remove(SQLite::Database& connection, std::int64_t userId, std::int64_t messageId, std::int64_t now)
{
    PreparedStatement visible(connection, "SELECT 1 FROM messages WHERE messages.id = :id AND " + visibleCondition());
    visible->bind(":id", messageId);
    visible->bind(":user", userId);
    if (!visible->executeStep())
        return false;
    PreparedStatement hide(connection, "INSERT INTO message_hides (user_id, message_id, hidden_at) VALUES (?, ?, ?)");
    hide->bind(1, userId);
    hide->bind(2, messageId);
    hide->bind(3, now);
    hide->exec();
    return true;
}

}
