// At the cap, a new connection takes the place of the one waiting longest
// on its client, whatever its address holds; a connection serving a request
// is never the one closed, and an address never passes its share.

#include "http/ConnectionShares.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace {

using service::ConnectionShares;

enum class Then { WaitsOnClient, Serves };

struct Arrival {
    const char* address;
    Then then;
    bool admitted;
};

TEST(ConnectionShares, AtTheCapTheConnectionWaitingLongestMakesRoom)
{
    struct Case {
        const char* name;
        std::size_t cap;
        std::size_t share;
        std::vector<Arrival> arrivals;
        // The arrivals closed to make room, in the order they were told.
        std::vector<std::size_t> evicted;
    };
    const Case cases[] {
        { "addresses holding one each make room for a new one", 3, 2,
            { { "10.0.0.1", Then::WaitsOnClient, true }, { "10.0.0.2", Then::WaitsOnClient, true },
                { "10.0.0.3", Then::WaitsOnClient, true }, { "10.0.0.4", Then::WaitsOnClient, true },
                { "10.0.0.5", Then::WaitsOnClient, true } },
            { 0, 1 } },
        { "the longest waiting goes, not the address holding most", 3, 3,
            { { "10.0.0.1", Then::WaitsOnClient, true }, { "10.0.0.2", Then::WaitsOnClient, true },
                { "10.0.0.2", Then::WaitsOnClient, true }, { "10.0.0.3", Then::WaitsOnClient, true } },
            { 0 } },
        { "a connection serving a request stays", 2, 2,
            { { "10.0.0.1", Then::Serves, true }, { "10.0.0.2", Then::WaitsOnClient, true },
                { "10.0.0.3", Then::WaitsOnClient, true } },
            { 1 } },
        { "with every connection serving, a newcomer is turned away", 2, 2,
            { { "10.0.0.1", Then::Serves, true }, { "10.0.0.2", Then::Serves, true }, { "10.0.0.3", Then::WaitsOnClient, false } },
            {} },
        { "an address at its share is turned away below the cap", 10, 2,
            { { "10.0.0.1", Then::WaitsOnClient, true }, { "10.0.0.1", Then::WaitsOnClient, true },
                { "10.0.0.1", Then::WaitsOnClient, false } },
            {} },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto shares = std::make_shared<ConnectionShares>(test.cap, test.share);
        std::vector<std::unique_ptr<ConnectionShares::Admission>> admissions;
        std::vector<std::size_t> evicted;
        for (std::size_t index = 0; index < test.arrivals.size(); ++index) {
            const auto& arrival = test.arrivals[index];
            auto admission = shares->admit(boost::asio::ip::make_address(arrival.address));
            EXPECT_EQ(admission != nullptr, arrival.admitted) << "arrival " << index;
            if (!admission)
                continue;
            admission->whenEvicted([&evicted, index] { evicted.push_back(index); });
            admission->awaitsClient();
            if (arrival.then == Then::Serves)
                admission->serves();
            admissions.push_back(std::move(admission));
        }
        EXPECT_EQ(evicted, test.evicted);
    }
}

TEST(ConnectionShares, AClosedConnectionGivesItsPlaceBack)
{
    auto shares = std::make_shared<ConnectionShares>(1, 1);
    const auto address = boost::asio::ip::make_address("10.0.0.1");
    auto first = shares->admit(address);
    first->serves();
    EXPECT_EQ(shares->admit(address), nullptr);

    first.reset();

    EXPECT_NE(shares->admit(address), nullptr);
}

}
