#pragma once

// What an operator may set for a running service, read from the environment
// with compiled defaults: the login's signing constant, the lifetime of a
// session and the size limits of requests. The clock is here too, so that
// tests can move time instead of waiting for it.

#include "RequestParser.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace service {

// Seconds since 1970.
using Clock = std::function<std::int64_t()>;

struct ServiceConfig {
    static constexpr const char* kDefaultSignKey = "zomarvik@2014";
    static constexpr std::int64_t kDefaultSessionLifetimeSeconds = 24 * 60 * 60;
    static constexpr std::size_t kDefaultMaxBodyBytes = 16 * 1024 * 1024;

    // The constant the client mixes into the login signature. Never printed.
    std::string signKey = kDefaultSignKey;
    std::int64_t sessionLifetimeSeconds = kDefaultSessionLifetimeSeconds;
    // Bodies above this are refused with HTTP 413 before they are read.
    std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
    ParseLimits parseLimits;
    Clock clock = systemClock;

    // ZOMARVIK_SIGN_KEY, ZOMARVIK_SESSION_SECONDS, ZOMARVIK_MAX_BODY_BYTES and
    // ZOMARVIK_MAX_IMAGE_BYTES; unset, empty or unreadable values keep the defaults.
    static ServiceConfig fromEnvironment();
    static std::int64_t systemClock();
};

}
