#pragma once

// What a request handler works with: the database and the configuration
// (with its clock). One context lives as long as the server that owns it.

#include "ServiceConfig.h"
#include "store/Database.h"

#include <cstdint>
#include <memory>

namespace service {

struct ServiceContext {
    std::shared_ptr<Database> database;
    ServiceConfig config;

    std::int64_t now() const { return config.clock(); }
};

}
