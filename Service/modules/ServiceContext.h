#pragma once

// What a request handler works with: the database, the configuration (with
// its clock), the counts of new accounts by address, of the writes anyone may
// send without a session by address or user and in all, of the texts each
// user wrote to the community, the marks of the pages each session read,
// where the square's pages begin, and the service's own address, which the
// server sets once it listens, before any request arrives. One context lives
// as long as the server that owns it.

#include "base/AddressGroup.h"
#include "base/SiteAddress.h"
#include "domain/PageMarks.h"
#include "domain/PageStarts.h"
#include "domain/RateCeiling.h"
#include "domain/WindowQuota.h"
#include "modules/ServiceConfig.h"
#include "store/Database.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace service {

struct ServiceContext {
    std::shared_ptr<Database> database;
    ServiceConfig config;
    SiteAddress site;
    // The new accounts each client address created in the last hour.
    std::shared_ptr<WindowQuota> newAccounts = std::make_shared<WindowQuota>(WindowQuota::kHourSeconds);
    // The writes anyone may send without a session that each client address
    // (or, with a session, each user) sent in the last minute, one count a kind.
    std::shared_ptr<WindowQuota> wallClicks = std::make_shared<WindowQuota>(WindowQuota::kMinuteSeconds);
    std::shared_ptr<WindowQuota> trackingHits = std::make_shared<WindowQuota>(WindowQuota::kMinuteSeconds);
    std::shared_ptr<WindowQuota> pushReports = std::make_shared<WindowQuota>(WindowQuota::kMinuteSeconds);
    // Those writes sent without a session, of every kind, by each group of
    // addresses in this second and the one before.
    std::shared_ptr<RateCeiling> anonymousWrites = std::make_shared<RateCeiling>();
    // The texts each user wrote to the community in the last minute.
    std::shared_ptr<WindowQuota> communityTexts = std::make_shared<WindowQuota>(WindowQuota::kMinuteSeconds);
    // Where each session's last page of a paged list began and ended.
    std::shared_ptr<PageMarks> pageMarks = std::make_shared<PageMarks>();
    // Where the pages of the square found by their number begin.
    std::shared_ptr<PageStarts> squarePageStarts = std::make_shared<PageStarts>();

    std::int64_t now() const { return config.clock(); }
    // Takes one of the writes of `kind` that anyone may send without a
    // session; false when it is used up. A signed-in user's write (`userId`)
    // takes one of the user's quota and nothing of the ceiling, so that no
    // client without a session can shut it out. Any other takes one of its
    // address's quota, then one of its address group's share of the ceiling;
    // the address's quota is asked first, so that an address past it takes
    // nothing from its group.
    bool takeAnonymousWrite(
        WindowQuota& kind, const std::string& address, std::optional<std::int64_t> userId, std::int64_t at) const
    {
        if (userId)
            return kind.take(WindowQuota::holderOf(*userId), at, config.anonymousWritesPerMinute);
        return kind.take(address, at, config.anonymousWritesPerMinute)
            && anonymousWrites->take(AddressGroup::of(address), at, config.anonymousWritesPerSecond);
    }
};

}
