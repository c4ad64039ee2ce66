#pragma once

// What an operator may set for a running service, read from the environment
// with compiled defaults: the login's signing constant, the daily sign-in's
// constant, the lifetime of a session and the size limits of requests. The
// clock and the zone of the service's calendar day are here too, so that
// tests can move time instead of waiting for it.

#include "domain/CalendarDay.h"
#include "http/RequestParser.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace service {

// Seconds since 1970.
using Clock = std::function<std::int64_t()>;

struct ServiceConfig {
    static constexpr const char* kDefaultSignKey = "zomarvik@2014";
    static constexpr const char* kDefaultSignInKey = "zmk#sign";
    static constexpr std::int64_t kDefaultSessionLifetimeSeconds = 24 * 60 * 60;
    static constexpr std::size_t kDefaultMaxBodyBytes = 16 * 1024 * 1024;

    // The constant the client mixes into the login signature. Never printed.
    std::string signKey = kDefaultSignKey;
    // The constant the client mixes into a task's daily sign-in. Never printed.
    std::string signInKey = kDefaultSignInKey;
    std::int64_t sessionLifetimeSeconds = kDefaultSessionLifetimeSeconds;
    // Bodies above this are refused with HTTP 413 before they are read.
    std::size_t maxBodyBytes = kDefaultMaxBodyBytes;
    ParseLimits parseLimits;
    Clock clock = systemClock;
    // The zone of the calendar day (daily sign-ins) as an offset from UTC;
    // unset follows the machine's local zone.
    std::optional<std::int64_t> utcOffsetSeconds;

    CalendarDay today() const { return CalendarDay::of(clock(), utcOffsetSeconds); }

    // ZOMARVIK_SIGN_KEY, ZOMARVIK_SIGN_IN_KEY, ZOMARVIK_SESSION_SECONDS,
    // ZOMARVIK_MAX_BODY_BYTES and ZOMARVIK_MAX_IMAGE_BYTES; unset, empty or
    // unreadable values keep the defaults.
    static ServiceConfig fromEnvironment();
    static std::int64_t systemClock();
};

}
