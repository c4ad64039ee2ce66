#pragma once

// The group a client address belongs to when the service shares out what it
// holds: an IPv4 /24 or an IPv6 /64, the block that one household, office or
// carrier's pool of addresses usually sits in. A client that rotates through
// the addresses of its block takes one group's share, not one share an
// address. An IPv4 address mapped into IPv6 is grouped as the IPv4 address;
// text that names no address is a group of its own.

#include <boost/asio/ip/address.hpp>

#include <compare>
#include <string>
#include <string_view>

namespace service {

class AddressGroup {
public:
    static constexpr int kIpv4PrefixBits = 24;
    static constexpr int kIpv6PrefixBits = 64;

    static AddressGroup of(const boost::asio::ip::address& address);
    static AddressGroup of(std::string_view address);

    // The group's block in prefix notation ("203.0.113.0/24", "2001:db8::/64").
    const std::string& name() const { return m_name; }

    auto operator<=>(const AddressGroup&) const = default;

private:
    explicit AddressGroup(std::string name);

    std::string m_name;
};

}
