#pragma once

// Makes the large database of the scale benchmark: the demo seed (tasks,
// prizes, activities, its users) and beside it 100,000 users, 1,000,000
// lines of the bean log, 100,000 show-off posts with 1,000,000 replies (one
// post holds 100,000 of them), 100,000 orders and 100,000 messages. One
// heavy user holds 100,000 log lines, 10,000 orders and 10,000 messages;
// one light user a few of each. Rows are written in one transaction through
// prepared statements, with a fixed random seed, so every run builds the
// same database. Each of the two users gets a session of its own.

#include "store/Database.h"

#include <cstdint>
#include <string>

namespace bench_scale {

struct ScaleUser {
    std::int64_t id = 0;
    std::string sid;
};

struct ScaleUsers {
    ScaleUser heavy;
    ScaleUser light;
    // A post with many replies, and one with the usual few.
    std::int64_t busyPost = 0;
    std::int64_t quietPost = 0;
};

class ScaleDatabase {
public:
    static constexpr std::int64_t kUsers = 100000;
    static constexpr std::int64_t kLedgerLines = 1000000;
    static constexpr std::int64_t kPosts = 100000;
    static constexpr std::int64_t kReplies = 1000000;
    static constexpr std::int64_t kOrders = 100000;
    static constexpr std::int64_t kMessages = 100000;
    static constexpr std::int64_t kHeavyLedgerLines = 100000;
    static constexpr std::int64_t kHeavyOrders = 10000;
    static constexpr std::int64_t kHeavyMessages = 10000;
    static constexpr std::int64_t kBusyPostReplies = 100000;

    // Fills a freshly seeded database; `now` is the service's clock.
    static ScaleUsers generate(service::Database& database, std::int64_t now);

    // A session for an existing user, valid for a year from `now`.
    static ScaleUser sessionFor(service::Database& database, std::int64_t userId, std::int64_t now);
};

}
