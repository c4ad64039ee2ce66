/*
 * Sets up the application object as a phone with other apps on it, before launch. It chooses how
 * opening another app behaves and the file where installed schemes persist, then installs schemes
 * from the options and the environment. It also sets the store lookup address, the saved photos
 * folder and airplane mode.
 */
#include "DesktopDevice.h"

#include "Device/AppStore.h"
#include "Device/PhotoLibrary.h"
#include "Foundation/StoreFile.h"
#include "Net/AirplaneMode.h"
#include "Net/URL.h"
#include "ShellOptions.h"
#include "UI/Application.h"

#include <cstdlib>

namespace {

constexpr const char* kSchemeSeparators = ", \t";

// The local web service also plays the store's catalogue for the store
// sheet, unless ZOMARVIK_STORE_URL names another.
void pointTheStoreAtTheService()
{
    const char* store = std::getenv(kit::AppStore::kLookupAddressVariable);
    const char* service = std::getenv("ZOMARVIK_SERVICE_URL");
    // A store address that is already set wins; without a service address there is nothing to
    // derive it from.
    if ((store && *store) || !service)
        return;
    const std::string lookup = DesktopDevice::storeLookupAddress(service);
    if (!lookup.empty())
        setenv(kit::AppStore::kLookupAddressVariable, lookup.c_str(), 1);
}

}

void DesktopDevice::setUp(const ShellOptions& options)
{
    auto& application = kit::Application::shared();
    application.setOtherApplicationOpening(kit::OtherApplicationOpening::GoesToBackground);
    application.keepInstalledSchemesIn(kit::StoreFile::dataDirectory() / kInstalledSchemesFileName);
    for (const auto& scheme : options.installedSchemes)
        application.installApplication(scheme);
    for (const auto& scheme : schemesInEnvironment())
        application.installApplication(scheme);
    pointTheStoreAtTheService();
    auto& photos = kit::PhotoLibrary::shared();
    // A saved photos folder that is already set is kept; only without one do saved photos go to
    // the data directory.
    if (!photos.savedPhotosFolder())
        photos.keepSavedPhotosIn(kit::StoreFile::dataDirectory() / kSavedPhotosFolderName);
    if (options.offline)
        kit::AirplaneMode::setOn(true);
}

std::vector<std::string> DesktopDevice::schemesInEnvironment()
{
    std::vector<std::string> schemes;
    const char* listed = std::getenv(kInstalledSchemesVariable);
    const std::string text = listed ? listed : "";
    // Splits on commas, spaces and tabs and skips empty pieces: " a,,b<tab>c" gives a, b and c.
    std::size_t start = text.find_first_not_of(kSchemeSeparators);
    while (start != std::string::npos) {
        const std::size_t end = text.find_first_of(kSchemeSeparators, start);
        schemes.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(kSchemeSeparators, end);
    }
    return schemes;
}

std::string DesktopDevice::storeLookupAddress(const std::string& serviceURL)
{
    const auto address = kit::URL::parse(serviceURL);
    if (!address || !address->isHTTP())
        return {};
    std::string host = address->host().find(':') == std::string::npos ? address->host() : "[" + address->host() + "]";
    if (address->port())
        host.append(":").append(std::to_string(*address->port()));
    return address->scheme() + "://" + host + kStoreLookupPath;
}
