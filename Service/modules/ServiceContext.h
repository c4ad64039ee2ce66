#pragma once

// What a request handler works with: the database, the configuration (with
// its clock), the count of new accounts by address, the marks of the pages
// each session read and the service's own address, which the server sets once it
// listens, before any request arrives. One context lives as long as the
// server that owns it.

#include "base/SiteAddress.h"
#include "domain/NewAccountQuota.h"
#include "domain/PageMarks.h"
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
    std::shared_ptr<NewAccountQuota> newAccounts = std::make_shared<NewAccountQuota>();
    // Where each session's last page of a paged list began and ended.
    std::shared_ptr<PageMarks> pageMarks = std::make_shared<PageMarks>();

    std::int64_t now() const { return config.clock(); }
};

}
