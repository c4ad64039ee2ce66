/*
 * Table-tests AppInstallOffer: each pair of address and open state must yield either the store
 * sheet with an item id or the browser with an address. itemIdentifierIn is also checked on its
 * own for where an id ends.
 */
#include "TaskHall/AppInstallOffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Destination = AppInstallOffer::Destination;

TEST(AppInstallOfferTest, StoreAddressesOpenTheSheetUnlessTheServiceAsksForTheBrowser)
{
    struct Case {
        std::string appUrl;
        int appOpenState;
        Destination destination;
        std::string expected;  // the item id or the browser's address
    };
    const std::vector<Case> cases{
        {"https://itunes.apple.com/cn/app/task/id123456?mt=8", 0, Destination::StoreSheet, "123456"},
        {"https://itunes.apple.com/cn/app/task/id123456", 0, Destination::StoreSheet, "123456"},
        {"https://itunes.apple.com/cn/app/task/id123456?mt=8", 2, Destination::StoreSheet, "123456"},
        {"https://itunes.apple.com/cn/app/task/id123456?mt=8", 1, Destination::Browser,
         "https://itunes.apple.com/cn/app/task/id123456?mt=8"},
        {"https://itunes.apple.com/cn/app/idiom-master/id777?mt=8", 0, Destination::StoreSheet, "777"},
        {"http://www.example.com/download/task.html", 0, Destination::Browser,
         "http://www.example.com/download/task.html"},
        {"www.example.com/download/task.html", 0, Destination::Browser,
         "http://www.example.com/download/task.html"},
        {"itunes.apple.com/cn/app/id42?mt=8", 1, Destination::Browser, "http://itunes.apple.com/cn/app/id42?mt=8"},
        {"http://www.example.com/id?from=hall", 0, Destination::Browser, "http://www.example.com/id?from=hall"},
        {"", 0, Destination::Browser, "http://"},
    };
    // Each case reads only the field that its destination uses: the item id for the sheet, the
    // address for the browser.
    for (const Case& row : cases) {
        const AppInstallOffer offer = AppInstallOffer::forAddress(row.appUrl, row.appOpenState);
        EXPECT_EQ(offer.destination(), row.destination) << row.appUrl << " state " << row.appOpenState;
        const std::string& got =
            offer.destination() == Destination::StoreSheet ? offer.itemIdentifier() : offer.browserAddress();
        EXPECT_EQ(got, row.expected) << row.appUrl << " state " << row.appOpenState;
    }
}

TEST(AppInstallOfferTest, TheItemIdEndsAtTheQueryOrAtTheNextMarker)
{
    // The id is whatever follows the marker, digits or not, as idea giving ea shows. It stops at
    // the next marker or at the query, and it is empty when there is no marker.
    EXPECT_EQ(AppInstallOffer::itemIdentifierIn("https://x/app/id12/id34"), "12");
    EXPECT_EQ(AppInstallOffer::itemIdentifierIn("https://x/app/idea"), "ea");
    EXPECT_EQ(AppInstallOffer::itemIdentifierIn("https://x/app/id9?a=/id8"), "9");
    EXPECT_EQ(AppInstallOffer::itemIdentifierIn("https://x/app/task"), "");
}

}
