// At the cap, a new connection takes the place of one waiting on its client
// in the group holding the most, and inside it of the address holding the
// most; connections receiving a body make room only when none waits for a
// request, and only for a group holding fewer; a connection serving a
// request is never the one closed, and neither a group nor an address ever
// passes its share.

#include "http/ConnectionShares.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace {

using service::ConnectionShares;

// WaitsOnClient stops after awaitsClient(). ReceivesBody then calls receivesBody(), and Serves
// then calls serves().
enum class Then { WaitsOnClient, ReceivesBody, Serves };

struct Arrival {
    const char* address;
    Then then;
    // Whether admit() is expected to return an admission rather than null.
    bool admitted;
};

TEST(ConnectionShares, AtTheCapTheGroupHoldingMostMakesRoom)
{
    struct Case {
        const char* name;
        // Fields are {cap on all connections, group share, address share}, as the "turned away
        // below the cap" cases show by hitting the second and third.
        ConnectionShares::Shares shares;
        std::vector<Arrival> arrivals;
        // The arrivals closed to make room, in the order they were told.
        std::vector<std::size_t> evicted;
    };
    // Worked example, bodies making room: with a cap of 3, group 10.0.1 holds 2 and group 10.0.2
    // holds 1. Arrival 3 (10.0.3, holding 0) takes arrival 0's place. Arrival 4 would bring 10.0.3
    // to 2 while every other group now holds 1, so it is refused and nothing is evicted.
    const Case cases[] {
        { "addresses of a group holding one each make room, longest waiting first", { 3, 10, 2 },
            { { "10.0.1.1", Then::WaitsOnClient, true }, { "10.0.1.2", Then::WaitsOnClient, true },
                { "10.0.1.3", Then::WaitsOnClient, true }, { "10.0.1.4", Then::WaitsOnClient, true },
                { "10.0.1.5", Then::WaitsOnClient, true } },
            { 0, 1 } },
        { "the group holding most makes room, not the connection waiting longest", { 3, 10, 10 },
            { { "10.0.1.1", Then::WaitsOnClient, true }, { "10.0.2.1", Then::WaitsOnClient, true },
                { "10.0.2.2", Then::WaitsOnClient, true }, { "10.0.3.1", Then::WaitsOnClient, true } },
            { 1 } },
        { "inside the group, the address holding most makes room", { 3, 10, 10 },
            { { "10.0.1.1", Then::WaitsOnClient, true }, { "10.0.1.2", Then::WaitsOnClient, true },
                { "10.0.1.2", Then::WaitsOnClient, true }, { "10.0.1.3", Then::WaitsOnClient, true } },
            { 1 } },
        { "a connection serving a request stays", { 2, 10, 2 },
            { { "10.0.1.1", Then::Serves, true }, { "10.0.1.2", Then::WaitsOnClient, true },
                { "10.0.1.3", Then::WaitsOnClient, true } },
            { 1 } },
        { "a connection receiving its body stays while another waits for a request", { 3, 10, 10 },
            { { "10.0.1.1", Then::ReceivesBody, true }, { "10.0.1.2", Then::ReceivesBody, true },
                { "10.0.2.1", Then::WaitsOnClient, true }, { "10.0.3.1", Then::WaitsOnClient, true } },
            { 2 } },
        { "bodies make room only for a group holding fewer", { 3, 10, 10 },
            { { "10.0.1.1", Then::ReceivesBody, true }, { "10.0.1.2", Then::ReceivesBody, true },
                { "10.0.2.1", Then::ReceivesBody, true }, { "10.0.3.1", Then::ReceivesBody, true },
                { "10.0.3.2", Then::ReceivesBody, false } },
            { 0 } },
        { "with every connection serving, a newcomer is turned away", { 2, 10, 2 },
            { { "10.0.1.1", Then::Serves, true }, { "10.0.2.1", Then::Serves, true },
                { "10.0.3.1", Then::WaitsOnClient, false } },
            {} },
        { "an address at its share is turned away below the cap", { 10, 10, 2 },
            { { "10.0.1.1", Then::WaitsOnClient, true }, { "10.0.1.1", Then::WaitsOnClient, true },
                { "10.0.1.1", Then::WaitsOnClient, false }, { "10.0.1.2", Then::WaitsOnClient, true } },
            {} },
        { "a group at its share is turned away below the cap, whichever of its addresses comes", { 10, 2, 2 },
            { { "10.0.1.1", Then::WaitsOnClient, true }, { "10.0.1.2", Then::WaitsOnClient, true },
                { "10.0.1.3", Then::WaitsOnClient, false }, { "10.0.2.1", Then::WaitsOnClient, true } },
            {} },
        { "an IPv6 /64 is one group", { 10, 2, 2 },
            { { "2001:db8:0:1::1", Then::WaitsOnClient, true }, { "2001:db8:0:1::2", Then::WaitsOnClient, true },
                { "2001:db8:0:1:ffff::3", Then::WaitsOnClient, false },
                { "2001:db8:0:2::1", Then::WaitsOnClient, true } },
            {} },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        // Each case starts from fresh shares, so no place carries over between cases.
        auto shares = std::make_shared<ConnectionShares>(test.shares);
        std::vector<std::unique_ptr<ConnectionShares::Admission>> admissions;
        std::vector<std::size_t> evicted;
        for (std::size_t index = 0; index < test.arrivals.size(); ++index) {
            const auto& arrival = test.arrivals[index];
            // admit returns null when the arrival is refused; nothing is evicted then.
            auto admission = shares->admit(boost::asio::ip::make_address(arrival.address));
            EXPECT_EQ(admission != nullptr, arrival.admitted) << "arrival " << index;
            if (!admission)
                continue;
            // evicted is captured by reference and index by value. The callback fires during a
            // later admit() call, when that call chooses this connection.
            admission->whenEvicted([&evicted, index] { evicted.push_back(index); });
            // Every admitted connection is first marked as waiting on its client. Only then may it
            // move to receiving a body or to serving.
            admission->awaitsClient();
            if (arrival.then == Then::ReceivesBody)
                admission->receivesBody();
            if (arrival.then == Then::Serves)
                admission->serves();
            // Kept alive to the end of the case, because dropping an admission gives its place
            // back.
            admissions.push_back(std::move(admission));
        }
        EXPECT_EQ(evicted, test.evicted);
    }
}

// With a cap of 1, a serving connection cannot be evicted, so a second admit is refused until the
// first is dropped.
TEST(ConnectionShares, AClosedConnectionGivesItsPlaceBack)
{
    auto shares = std::make_shared<ConnectionShares>(ConnectionShares::Shares { 1, 1, 1 });
    const auto address = boost::asio::ip::make_address("10.0.0.1");
    auto first = shares->admit(address);
    first->serves();
    EXPECT_EQ(shares->admit(address), nullptr);

    first.reset();

    // The new admission is a temporary, dropped at the end of this statement and never marked as
    // waiting.
    EXPECT_NE(shares->admit(address), nullptr);
    // Zero, because first was released and the new admission never called awaitsClient().
    EXPECT_EQ(shares->waitingCount(), 0u);
}

}
