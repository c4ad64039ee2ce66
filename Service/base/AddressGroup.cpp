/*
 * Maps a client address to the name of its IPv4 /24 or IPv6 /64 block by clearing the host bits
 * and printing the block with its prefix length.
 */
#include "base/AddressGroup.h"

#include <boost/asio/ip/address_v4.hpp>
#include <boost/asio/ip/address_v6.hpp>
#include <boost/system/error_code.hpp>

#include <cstddef>
#include <utility>

namespace service {

namespace {

namespace ip = boost::asio::ip;

constexpr std::size_t kIpv6GroupBytes = AddressGroup::kIpv6PrefixBits / 8;

std::string ipv4Group(const ip::address_v4& address)
{
    const auto kept = address.to_uint() & ~((1u << (32 - AddressGroup::kIpv4PrefixBits)) - 1);
    return ip::address_v4(kept).to_string() + "/" + std::to_string(AddressGroup::kIpv4PrefixBits);
}

std::string ipv6Group(const ip::address_v6& address)
{
    auto bytes = address.to_bytes();
    // Bytes from index 8 on are the host part of a /64.
    for (std::size_t i = kIpv6GroupBytes; i < bytes.size(); ++i)
        bytes[i] = 0;
    return ip::address_v6(bytes).to_string() + "/" + std::to_string(AddressGroup::kIpv6PrefixBits);
}

}

AddressGroup::AddressGroup(std::string name)
    : m_name(std::move(name))
{
}

AddressGroup AddressGroup::of(const ip::address& address)
{
    if (address.is_v4())
        return AddressGroup(ipv4Group(address.to_v4()));
    const auto v6 = address.to_v6();
    if (v6.is_v4_mapped())
        return AddressGroup(ipv4Group(ip::make_address_v4(ip::v4_mapped, v6)));
    return AddressGroup(ipv6Group(v6));
}

AddressGroup AddressGroup::of(std::string_view address)
{
    boost::system::error_code error;
    const auto parsed = ip::make_address(address, error);
    if (error)
        return AddressGroup(std::string(address));
    return of(parsed);
}

}
