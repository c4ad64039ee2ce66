/*
 * Answers product lookups for an item id. lookUp() runs the current lookup on a global queue and
 * hands its result to the completion on the main queue. The default lookup reads the address held
 * by an environment variable, with a cap on the reply size, and parses the reply with
 * productInReply(), which takes only the first result and its first URL scheme. A missing address,
 * a failed read, malformed JSON or an invalid scheme yields no product.
 */
#include "Device/AppStore.h"

#include "Foundation/Dispatch.h"
#include "Foundation/URLScheme.h"
#include "Foundation/Value.h"
#include "Net/URLReader.h"

#include <cstdlib>
#include <utility>

namespace kit {

namespace {

// A lookup answers one product; a larger reply is not one.
constexpr std::size_t kLargestReplyBytes = 64 * 1024;

}

AppStore& AppStore::shared()
{
    static AppStore store;
    return store;
}

void AppStore::resetShared()
{
    shared().lookup_ = lookUpAtStoreAddress;
}

void AppStore::setLookup(Lookup lookup)
{
    lookup_ = std::move(lookup);
}

void AppStore::lookUp(const std::string& itemIdentifier, LookupCompletion completion) const
{
    // The lookup is captured by value, so a setLookup() made while a lookup is running does not
    // change that lookup.
    dispatch::global([lookup = lookup_, itemIdentifier, completion = std::move(completion)] {
        auto product = lookup ? lookup(itemIdentifier) : std::nullopt;
        dispatch::main([completion, product = std::move(product)] { completion(product); });
    });
}

std::optional<StoreProduct> AppStore::productInReply(const std::string& reply)
{
    const auto document = Value::parseJson(reply);
    if (!document || !document->isDictionary())
        return std::nullopt;
    const Value results = (*document)["results"];
    if (!results.isList() || results.size() == 0)
        return std::nullopt;
    const Value first = results[0];
    const Value schemes = first["urlSchemes"];
    if (!schemes.isList() || schemes.size() == 0)
        return std::nullopt;
    const std::string scheme = schemes[0].stringValue();
    // The scheme is checked as the start of an address, as in "scheme:", and is kept in lower
    // case.
    if (!URLScheme::of(scheme + ":"))
        return std::nullopt;
    return StoreProduct{first["trackName"].stringValue(), URLScheme::lowercased(scheme)};
}

std::optional<StoreProduct> AppStore::lookUpAtStoreAddress(const std::string& itemIdentifier)
{
    const char* address = std::getenv(kLookupAddressVariable);
    // An unset or empty variable means no product, and no request goes out.
    if (!address || !*address)
        return std::nullopt;
    const auto reply = URLReader::read(std::string(address) + "?id=" + itemIdentifier, kLookupTimeoutSeconds,
                                       kLargestReplyBytes);
    if (!reply)
        return std::nullopt;
    return productInReply(std::string(reply->begin(), reply->end()));
}

}
