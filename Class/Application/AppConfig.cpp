#include "Application/AppConfig.h"

#include "Net/URL.h"

#include <cstdlib>

namespace {

std::string environmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

}

std::string AppConfig::serviceBaseURL()
{
    std::string configured = environmentValue("ZOMARVIK_SERVICE_URL");
    return configured.empty() ? kDefaultServiceBaseURL : configured;
}

std::string AppConfig::watchedHost()
{
    std::string configured = environmentValue("ZOMARVIK_WATCHED_HOST");
    if (!configured.empty())
        return configured;
    if (auto url = kit::URL::parse(serviceBaseURL()))
        return url->host();
    return kit::URL::parse(kDefaultServiceBaseURL)->host();
}
