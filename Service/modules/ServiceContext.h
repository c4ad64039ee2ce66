#pragma once

// What a request handler works with: the database, the configuration (with
// its clock), the counts of new accounts and of anonymous writes by address
// and in all,
// the marks of the pages each session read, where the square's pages begin,
// and the service's own address, which the server sets once it listens,
// before any request arrives. One context lives as long as the server that
// owns it.

#include "base/SiteAddress.h"
#include "domain/AddressQuota.h"
#include "domain/PageMarks.h"
#include "domain/PageStarts.h"
#include "domain/RateCeiling.h"
#include "modules/ServiceConfig.h"
#include "store/Database.h"

#include <cstdint>
#include <memory>
#include <string>

namespace service {

struct ServiceContext {
    std::shared_ptr<Database> database;
    ServiceConfig config;
    SiteAddress site;
    // The new accounts each client address created in the last hour.
    std::shared_ptr<AddressQuota> newAccounts = std::make_shared<AddressQuota>(AddressQuota::kHourSeconds);
    // The writes anyone may send without a session that each client address
    // sent in the last minute, one count a kind.
    std::shared_ptr<AddressQuota> wallClicks = std::make_shared<AddressQuota>(AddressQuota::kMinuteSeconds);
    std::shared_ptr<AddressQuota> trackingHits = std::make_shared<AddressQuota>(AddressQuota::kMinuteSeconds);
    std::shared_ptr<AddressQuota> pushReports = std::make_shared<AddressQuota>(AddressQuota::kMinuteSeconds);
    // Those writes of every kind and address together in the last second.
    std::shared_ptr<RateCeiling> anonymousWrites = std::make_shared<RateCeiling>();
    // Where each session's last page of a paged list began and ended.
    std::shared_ptr<PageMarks> pageMarks = std::make_shared<PageMarks>();
    // Where the pages of the square found by their number begin.
    std::shared_ptr<PageStarts> squarePageStarts = std::make_shared<PageStarts>();

    std::int64_t now() const { return config.clock(); }
    // Takes one of the writes of `kind` the address may send without a
    // session, and one of those all addresses together may send; false when
    // either is used up. The address's own quota is asked first, so that
    // one address past it takes nothing from the others.
    bool takeAnonymousWrite(AddressQuota& kind, const std::string& address, std::int64_t at) const
    {
        return kind.take(address, at, config.anonymousWritesPerMinute)
            && anonymousWrites->take(at, config.anonymousWritesPerSecond);
    }
};

}
