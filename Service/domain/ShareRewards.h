#pragma once

// The share-to-earn entries and what they pay. An entry is content that the
// operator wants spread (a text with an optional lead-in, a picture, a link)
// with up to six platform tasks, one per social platform in the client's
// order; a share to a platform earns that task's beans, a praise of the entry
// earns the entry's praise beans. Each reward is paid at most once: a share
// once per user, entry and task, a praise once per user and entry, however
// often and however concurrently the client asks. Every payment goes through
// the bean ledger inside the caller's write transaction (Database::write).

#include <SQLiteCpp/Database.h>

#include <cstdint>
#include <string>
#include <vector>

namespace service {

class ShareRewards {
public:
    // The platforms a share sheet offers; an entry has at most one task each.
    static constexpr int kPlatformCount = 6;

    struct Task {
        std::int64_t id = 0;
        std::int64_t beans = 0;
        bool shared = false;
    };
    struct Entry {
        std::int64_t id = 0;
        std::string content;
        std::string leadIn;
        std::string link;
        std::string pictureUrl;
        std::int64_t pictureWidth = 0;
        std::int64_t pictureHeight = 0;
        std::int64_t praises = 0;
        bool praised = false;
        std::int64_t publishedAt = 0;
        std::vector<Task> tasks;
    };
    struct Page {
        std::int64_t maxPage = 0;
        std::vector<Entry> entries;
    };

    // Page `page` (from 1) of the entries, newest first, as `userId` sees
    // them; a page beyond the last has no entries.
    static Page page(SQLite::Database& connection, std::int64_t userId, std::int64_t page);

    enum class Outcome { Paid, AlreadyPaid, Unknown };
    struct Payment {
        Outcome outcome = Outcome::Unknown;
        // The beans paid by this call: 0 unless Paid.
        std::int64_t beans = 0;
    };
    // The share of entry `entryId` through its task `taskId`.
    static Payment rewardShare(SQLite::Database& connection, std::int64_t userId, std::int64_t entryId,
        std::int64_t taskId, std::int64_t now);
    // The praise of entry `entryId`.
    static Payment praise(SQLite::Database& connection, std::int64_t userId, std::int64_t entryId, std::int64_t now);

    // The signatures the client computes without a key: MD5 of the sid, the
    // entry's id and the task's id for a share, of the entry's id and the sid
    // for a praise.
    static std::string shareSignature(const std::string& sid, const std::string& entryId, const std::string& taskId);
    static std::string praiseSignature(const std::string& sid, const std::string& entryId);

    // Seeding: an entry, then its tasks in platform order.
    static std::int64_t addEntry(SQLite::Database& connection, const Entry& entry, std::int64_t praiseBeans);
    static std::int64_t addTask(SQLite::Database& connection, std::int64_t entryId, int position, std::int64_t beans);
};

}
