#pragma once

// What a request handler works with: the database, the configuration (with
// its clock) and the service's own address, which the server sets once it
// listens, before any request arrives. One context lives as long as the
// server that owns it.

#include "ServiceConfig.h"
#include "http/SiteAddress.h"
#include "store/Database.h"

#include <cstdint>
#include <memory>

namespace service {

struct ServiceContext {
    std::shared_ptr<Database> database;
    ServiceConfig config;
    SiteAddress site;

    std::int64_t now() const { return config.clock(); }
};

}
