#pragma once

// What a request handler works with: the database, the configuration (with
// its clock), the counts of new accounts and of anonymous writes by address,
// the marks of the pages each session read, where the square's pages begin,
// and the service's own address, which the server sets once it listens,
// before any request arrives. One context lives as long as the server that
// owns it.

#include "base/SiteAddress.h"
#include "domain/AddressQuota.h"
#include "domain/PageMarks.h"
#include "domain/PageStarts.h"
#include "modules/ServiceConfig.h"
#include "store/Database.h"

#include <cstdint>
#include <memory>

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
    // Where each session's last page of a paged list began and ended.
    std::shared_ptr<PageMarks> pageMarks = std::make_shared<PageMarks>();
    // Where the pages of the square found by their number begin.
    std::shared_ptr<PageStarts> squarePageStarts = std::make_shared<PageStarts>();

    std::int64_t now() const { return config.clock(); }
};

}
