/*
 * Decides where an app task's address is opened. The item id is cut out of the address between a
 * "/id" marker and the next marker or query, and the browser address gets a default scheme when it
 * lacks "http".
 */
#include "TaskHall/AppInstallOffer.h"

#include <cctype>
#include <vector>

namespace {

constexpr std::string_view kItemMarker = "/id";
constexpr char kQueryStart = '?';
constexpr std::string_view kWebPrefix = "http";
constexpr std::string_view kDefaultScheme = "http://";

std::vector<std::size_t> markerPositions(const std::string& address)
{
    std::vector<std::size_t> positions;
    // Each search starts just past the previous marker, so "/a/id1/id2" yields positions 2 and 6.
    for (std::size_t at = address.find(kItemMarker); at != std::string::npos;
         at = address.find(kItemMarker, at + kItemMarker.size())) {
        positions.push_back(at);
    }
    return positions;
}

bool digitFollows(const std::string& address, std::size_t marker)
{
    const std::size_t next = marker + kItemMarker.size();
    // The bounds check comes first, so a marker at the very end reads no character past the
    // string.
    return next < address.size() && std::isdigit(static_cast<unsigned char>(address[next]));
}

}

AppInstallOffer::AppInstallOffer(Destination destination, std::string browserAddress, std::string itemIdentifier)
    : destination_(destination)
    , browserAddress_(std::move(browserAddress))
    , itemIdentifier_(std::move(itemIdentifier))
{
}

AppInstallOffer AppInstallOffer::forAddress(const std::string& appUrl, int appOpenState)
{
    // Flag 1 skips the id search. Otherwise only a non-empty id chooses the store sheet.
    if (appOpenState != kBrowserOpenState) {
        std::string itemIdentifier = itemIdentifierIn(appUrl);
        if (!itemIdentifier.empty()) {
            return {Destination::StoreSheet, {}, std::move(itemIdentifier)};
        }
    }
    return {Destination::Browser, browserAddressFor(appUrl), {}};
}

std::string AppInstallOffer::browserAddressFor(const std::string& appUrl)
{
    // The prefix test also matches "https" addresses, which pass unchanged.
    if (appUrl.starts_with(kWebPrefix)) {
        return appUrl;
    }
    return std::string(kDefaultScheme) + appUrl;
}

std::string AppInstallOffer::itemIdentifierIn(const std::string& appUrl)
{
    const std::vector<std::size_t> markers = markerPositions(appUrl);
    if (markers.empty()) {
        return {};
    }
    std::size_t chosen = 0;
    while (chosen < markers.size() && !digitFollows(appUrl, markers[chosen])) {
        ++chosen;
    }
    // When no marker has a digit after it, the first marker counts anyway, so "x/idiom/" yields
    // "iom/".
    if (chosen == markers.size()) {
        chosen = 0;
    }
    const std::size_t start = markers[chosen] + kItemMarker.size();
    // For ".../id123456?mt=8" the start is just after "/id", the "?" lies before the end, and the
    // result is "123456".
    std::size_t end = chosen + 1 < markers.size() ? markers[chosen + 1] : appUrl.size();
    const std::size_t query = appUrl.find(kQueryStart, start);
    if (query != std::string::npos && query < end) {
        end = query;
    }
    return appUrl.substr(start, end - start);
}
