/*
 * Builds the service's base URL from its listening host and port, and prefixes it to
 * service-relative paths.
 */
#include "base/SiteAddress.h"

#include <utility>

namespace service {

SiteAddress::SiteAddress(std::string base)
    : m_base(std::move(base))
{
}

SiteAddress SiteAddress::listeningOn(const std::string& host, int port)
{
    std::string shownHost = host;
    if (host == "0.0.0.0" || host.empty())
        shownHost = "127.0.0.1";
    else if (host == "::")
        shownHost = "::1";
    if (shownHost.find(':') != std::string::npos)
        shownHost = "[" + shownHost + "]";
    return SiteAddress("http://" + shownHost + ":" + std::to_string(port));
}

std::string SiteAddress::absolute(const std::string& address) const
{
    // "//host/x" is already absolute (scheme-relative), so only one slash counts.
    bool relativeToService = address.starts_with('/') && !address.starts_with("//");
    if (!relativeToService || m_base.empty())
        return address;
    return m_base + address;
}

}
