#pragma once

#include <string>

// Where the application of an app task is offered for installing: in the
// browser, or in the store's product sheet inside this application. The
// service's "AppOpen" flag 1 sends every install to the browser. Otherwise a
// store address carries the application's item id after "/id" and before
// its query ("https://itunes.apple.com/cn/app/name/id123456?mt=8" is the
// item 123456); an address without one goes to the browser too.
//
// The browser gets the address as it is when it begins with "http", else
// with "http://" put in front of it. A plain value, any thread.
class AppInstallOffer {
public:
    enum class Destination { Browser, StoreSheet };

    // The "AppOpen" value that sends every install to the browser.
    static constexpr int kBrowserOpenState = 1;

    static AppInstallOffer forAddress(const std::string& appUrl, int appOpenState);

    Destination destination() const { return destination_; }
    // The address to open, for the browser.
    const std::string& browserAddress() const { return browserAddress_; }
    // The store item id, for the store sheet.
    const std::string& itemIdentifier() const { return itemIdentifier_; }

    // The address as the browser takes it.
    static std::string browserAddressFor(const std::string& appUrl);
    // The item id that follows "/id" in the address, up to its query or the
    // next "/id"; "" when the address names none. Of several "/id", the first
    // that digits follow counts, so a name that begins with "id" ("/idiom/")
    // is not taken for the item.
    static std::string itemIdentifierIn(const std::string& appUrl);

private:
    AppInstallOffer(Destination destination, std::string browserAddress, std::string itemIdentifier);

    Destination destination_;
    std::string browserAddress_;
    std::string itemIdentifier_;
};
