#pragma once

// The service's own address as its clients reach it ("http://127.0.0.1:8360").
// The demo data names the service's pictures and pages relative to the
// service ("/demo/icons/a.png"); replies carry them absolute, made with the
// address the service listens on, so the same data works on any port. An
// address that is already absolute, or empty, is given back unchanged, and
// so is everything while the address is not known (before the server
// listens).

#include <string>

namespace service {

class SiteAddress {
public:
    SiteAddress() = default;
    // A wildcard host ("0.0.0.0", "::") is named by its loopback address,
    // which reaches it from the same machine.
    static SiteAddress listeningOn(const std::string& host, int port);

    const std::string& base() const { return m_base; }
    std::string absolute(const std::string& address) const;

private:
    explicit SiteAddress(std::string base);

    std::string m_base;
};

}
