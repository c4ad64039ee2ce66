#pragma once

#include <functional>
#include <optional>
#include <string>

// Stand-in for the application store's catalogue, which the store sheet
// asks what product an item id names, so that it can show its name and
// install it. The desktop has no store: the catalogue is read from an
// address that answers store lookups, ZOMARVIK_STORE_URL, asked as
// "<address>?id=<item id>" and answering {"results":[{"trackName": name,
// "urlSchemes": [scheme, ...]}]} (the local web service does, at
// /store/lookup). Without that address no product is known. Tests may put a
// lookup of their own in its place.
//
// lookUp() reads on a global queue and answers on the main queue, in every
// mode. Main thread only, except the lookup itself.
namespace kit {

struct StoreProduct {
    std::string name;
    // The scheme the installed application claims, in lower case.
    std::string urlScheme;
};

class AppStore {
public:
    static constexpr const char* kLookupAddressVariable = "ZOMARVIK_STORE_URL";
    static constexpr double kLookupTimeoutSeconds = 10;

    // Runs on a worker thread; nothing when the item is unknown.
    using Lookup = std::function<std::optional<StoreProduct>(const std::string& itemIdentifier)>;
    using LookupCompletion = std::function<void(std::optional<StoreProduct>)>;

    static AppStore& shared();
    // Back to reading ZOMARVIK_STORE_URL. For tests, between cases.
    static void resetShared();

    void setLookup(Lookup lookup);
    void lookUp(const std::string& itemIdentifier, LookupCompletion completion) const;

    // The product a lookup reply names; nothing for any other text.
    static std::optional<StoreProduct> productInReply(const std::string& reply);

private:
    static std::optional<StoreProduct> lookUpAtStoreAddress(const std::string& itemIdentifier);

    Lookup lookup_ = lookUpAtStoreAddress;
};

}
