/*
 * Wraps a ScopedEnvironmentVariable for TZ and calls tzset after every change, so the C library's
 * conversions use the new zone.
 */
#include "Testing/ScopedTimeZone.h"

#include <ctime>

namespace kit {

namespace {

constexpr const char* kVariable = "TZ";

}

ScopedTimeZone::ScopedTimeZone(const std::string& zone)
{
    variable_.emplace(kVariable, zone);
    tzset();
}

ScopedTimeZone::~ScopedTimeZone()
{
    // The variable is restored before tzset, so tzset reads the earlier zone.
    variable_.reset();
    tzset();
}

void ScopedTimeZone::set(const std::string& zone)
{
    variable_->set(zone);
    tzset();
}

}
