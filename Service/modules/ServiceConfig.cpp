/*
 * Builds the service's settings from ZOMARVIK_ environment variables over the defaults a
 * ServiceConfig starts with. Each variable is read on its own: an unset, empty or unreadable value
 * leaves that default in place and never makes loading fail. Counts and byte sizes must be whole
 * positive numbers, deadlines are seconds capped at one day, and report retention is capped in
 * days. The picture and page directories are fixed at build time, and the clock gives Unix
 * seconds.
 */
#include "modules/ServiceConfig.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace service {

namespace {

std::optional<std::string> environment(const char* name)
{
    const char* value = std::getenv(name);
    // An empty value counts as unset.
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}

template<typename Number>
std::optional<Number> positiveNumber(const char* name)
{
    auto text = environment(name);
    if (!text)
        return std::nullopt;
    Number value {};
    auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    // The whole text must be digits forming a positive number, so "12s", "0", "-5", " 12", "+12"
    // and a number too large for Number are all rejected.
    if (error != std::errc() || end != text->data() + text->size() || value <= 0)
        return std::nullopt;
    return value;
}

// Kept well clear of overflow once counted in seconds.
constexpr std::int64_t kLongestReportKeptDays = 100 * 365;

// A deadline is read in seconds and kept to at most a day, which also keeps
// it clear of overflow once counted in milliseconds.
std::optional<std::chrono::seconds> deadline(const char* name)
{
    constexpr std::int64_t kLongestDeadlineSeconds = 24 * 60 * 60;
    auto seconds = positiveNumber<std::int64_t>(name);
    if (!seconds)
        return std::nullopt;
    // For example, 100000 seconds becomes 86400, one day; a value of 0 or an unreadable one keeps
    // the default instead.
    return std::chrono::seconds(std::min(*seconds, kLongestDeadlineSeconds));
}

}

ServiceConfig ServiceConfig::fromEnvironment()
{
    ServiceConfig config;
    // Keys are taken as given, without trimming; an empty variable leaves the default key.
    if (auto key = environment("ZOMARVIK_SIGN_KEY"))
        config.signKey = *key;
    if (auto key = environment("ZOMARVIK_SIGN_IN_KEY"))
        config.signInKey = *key;
    if (auto seconds = positiveNumber<std::int64_t>("ZOMARVIK_SESSION_SECONDS"))
        config.sessionLifetimeSeconds = *seconds;
    // Body and picture sizes are counted in bytes and must fit in size_t.
    if (auto bytes = positiveNumber<std::size_t>("ZOMARVIK_MAX_BODY_BYTES"))
        config.maxBodyBytes = *bytes;
    if (auto bytes = positiveNumber<std::size_t>("ZOMARVIK_MAX_IMAGE_BYTES"))
        config.parseLimits.maxImageBytes = *bytes;
    if (auto seconds = deadline("ZOMARVIK_REQUEST_SECONDS"))
        config.requestDeadline = *seconds;
    if (auto seconds = deadline("ZOMARVIK_IDLE_SECONDS"))
        config.idleDeadline = *seconds;
    if (auto bytes = positiveNumber<std::size_t>("ZOMARVIK_MIN_BODY_BYTES_PER_SECOND"))
        config.minBodyBytesPerSecond = *bytes;
    if (auto seconds = deadline("ZOMARVIK_BODY_RATE_SECONDS"))
        config.bodyRateWindow = *seconds;
    if (auto count = positiveNumber<std::size_t>("ZOMARVIK_MAX_CONNECTIONS"))
        config.maxConnections = *count;
    if (auto count = positiveNumber<std::size_t>("ZOMARVIK_CONNECTIONS_PER_GROUP"))
        config.connectionsPerGroup = *count;
    if (auto count = positiveNumber<std::size_t>("ZOMARVIK_CONNECTIONS_PER_ADDRESS"))
        config.connectionsPerAddress = *count;
    if (auto bytes = positiveNumber<std::size_t>("ZOMARVIK_BODY_BUDGET_BYTES"))
        config.bodyBudgetBytes = *bytes;
    if (auto bytes = positiveNumber<std::size_t>("ZOMARVIK_BODY_BYTES_PER_GROUP"))
        config.bodyBytesPerGroup = *bytes;
    if (auto bytes = positiveNumber<std::size_t>("ZOMARVIK_BODY_BYTES_PER_ADDRESS"))
        config.bodyBytesPerAddress = *bytes;
    if (auto count = positiveNumber<std::size_t>("ZOMARVIK_WORKER_THREADS"))
        config.workerThreads = *count;
    if (auto count = positiveNumber<std::size_t>("ZOMARVIK_NEW_ACCOUNTS_PER_HOUR"))
        config.newAccountsPerHour = *count;
    if (auto count = positiveNumber<std::size_t>("ZOMARVIK_ANONYMOUS_WRITES_PER_MINUTE"))
        config.anonymousWritesPerMinute = *count;
    if (auto count = positiveNumber<std::size_t>("ZOMARVIK_ANONYMOUS_WRITES_PER_SECOND"))
        config.anonymousWritesPerSecond = *count;
    if (auto count = positiveNumber<std::size_t>("ZOMARVIK_COMMENTS_PER_MINUTE"))
        config.communityTextsPerMinute = *count;
    // For example, 50000 days becomes 36500, the cap; in seconds that is about 3.2e9, far inside
    // int64.
    if (auto days = positiveNumber<std::int64_t>("ZOMARVIK_REPORT_KEPT_DAYS"))
        config.reportKeptDays = std::min(*days, kLongestReportKeptDays);
    if (auto count = positiveNumber<std::size_t>("ZOMARVIK_PICTURE_THREADS"))
        config.pictureThreads = *count;
    if (auto seconds = deadline("ZOMARVIK_PICTURE_WAIT_SECONDS"))
        config.pictureWait = *seconds;
    return config;
}

std::filesystem::path ServiceConfig::defaultPictureDirectory()
{
    // The picture directory fixed at build time as the value of ZOMARVIK_SERVICE_PICTURE_DIR.
    return ZOMARVIK_SERVICE_PICTURE_DIR;
}

std::filesystem::path ServiceConfig::defaultPageDirectory()
{
    // The page directory, fixed at build time in the same way.
    return ZOMARVIK_SERVICE_PAGE_DIR;
}

std::int64_t ServiceConfig::systemClock()
{
    using namespace std::chrono;
    // Whole seconds since the Unix epoch, truncated toward zero by duration_cast.
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

}
