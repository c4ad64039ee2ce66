#pragma once

// What an operator may set for a running service, read from the environment
// with compiled defaults: the login's signing constant, the daily sign-in's
// constant, the lifetime of a session, the bounds of the HTTP front
// (ServerSettings: request sizes, deadlines, connections, threads), what the
// pictures of one request may cost to decode, and
// the folders of the web site's pictures and pages. The
// clock and the zone of the service's calendar day are here too, so that
// tests can move time instead of waiting for it.

#include "domain/CalendarDay.h"
#include "http/ServerSettings.h"
#include "store/PictureIntake.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace service {

// Seconds since 1970.
using Clock = std::function<std::int64_t()>;

struct ServiceConfig : ServerSettings {
    static constexpr const char* kDefaultSignKey = "zomarvik@2014";
    static constexpr const char* kDefaultSignInKey = "zmk#sign";
    static constexpr std::int64_t kDefaultSessionLifetimeSeconds = 24 * 60 * 60;
    static constexpr std::size_t kDefaultNewAccountsPerHour = 100;
    static constexpr std::size_t kDefaultAnonymousWritesPerMinute = 60;
    static constexpr std::size_t kDefaultAnonymousWritesPerSecond = 100;
    static constexpr std::size_t kDefaultCommunityTextsPerMinute = 5;
    static constexpr std::int64_t kDefaultReportKeptDays = 30;
    static constexpr std::int64_t kSecondsPerDay = 24 * 60 * 60;

    // The constant the client mixes into the login signature. Never printed.
    std::string signKey = kDefaultSignKey;
    // The constant the client mixes into a task's daily sign-in. Never printed.
    std::string signInKey = kDefaultSignInKey;
    std::int64_t sessionLifetimeSeconds = kDefaultSessionLifetimeSeconds;
    // What the pictures of one request may cost to decode.
    PictureBudget pictureBudget;
    // The new accounts (logins of unknown devices) one client address may
    // create in any hour.
    std::size_t newAccountsPerHour = kDefaultNewAccountsPerHour;
    // The writes of each kind that need no session (offer-wall clicks,
    // tracking hits, push reports) one client address may send in any
    // minute, or one user when a session comes along.
    std::size_t anonymousWritesPerMinute = kDefaultAnonymousWritesPerMinute;
    // Those writes sent without a session, of every kind and address, in any
    // second, shared among the groups of addresses asking (see RateCeiling).
    std::size_t anonymousWritesPerSecond = kDefaultAnonymousWritesPerSecond;
    // The texts one user may write to the community (activity comments,
    // replies to show-off posts, questions, show-off posts) in any minute:
    // more than a person types, and a burst of that many at once.
    std::size_t communityTextsPerMinute = kDefaultCommunityTextsPerMinute;
    // How long the rows of those writes are kept; their counts stay.
    std::int64_t reportKeptDays = kDefaultReportKeptDays;
    // The folders the web site serves: the demo pictures (rendered at build
    // time) at /demo/, and the service's own pages.
    std::filesystem::path pictureDirectory = defaultPictureDirectory();
    std::filesystem::path pageDirectory = defaultPageDirectory();
    Clock clock = systemClock;
    // The zone of the calendar day (daily sign-ins) as an offset from UTC;
    // unset follows the machine's local zone.
    std::optional<std::int64_t> utcOffsetSeconds;

    CalendarDay today() const { return CalendarDay::of(clock(), utcOffsetSeconds); }
    // The time from which the rows of the writes that need no session are kept.
    std::int64_t reportsKeptSince(std::int64_t now) const { return now - reportKeptDays * kSecondsPerDay; }

    // ZOMARVIK_SIGN_KEY, ZOMARVIK_SIGN_IN_KEY, ZOMARVIK_SESSION_SECONDS,
    // ZOMARVIK_MAX_BODY_BYTES, ZOMARVIK_MAX_IMAGE_BYTES,
    // ZOMARVIK_REQUEST_SECONDS, ZOMARVIK_IDLE_SECONDS,
    // ZOMARVIK_MIN_BODY_BYTES_PER_SECOND, ZOMARVIK_BODY_RATE_SECONDS,
    // ZOMARVIK_MAX_CONNECTIONS, ZOMARVIK_CONNECTIONS_PER_GROUP,
    // ZOMARVIK_CONNECTIONS_PER_ADDRESS, ZOMARVIK_BODY_BUDGET_BYTES,
    // ZOMARVIK_BODY_BYTES_PER_GROUP, ZOMARVIK_BODY_BYTES_PER_ADDRESS,
    // ZOMARVIK_WORKER_THREADS, ZOMARVIK_PICTURE_THREADS,
    // ZOMARVIK_PICTURE_WAIT_SECONDS,
    // ZOMARVIK_NEW_ACCOUNTS_PER_HOUR, ZOMARVIK_ANONYMOUS_WRITES_PER_MINUTE,
    // ZOMARVIK_ANONYMOUS_WRITES_PER_SECOND, ZOMARVIK_COMMENTS_PER_MINUTE and
    // ZOMARVIK_REPORT_KEPT_DAYS;
    // unset, empty or unreadable values keep the defaults.
    static ServiceConfig fromEnvironment();
    static std::int64_t systemClock();
    // The folders the build recorded.
    static std::filesystem::path defaultPictureDirectory();
    static std::filesystem::path defaultPageDirectory();
};

}
