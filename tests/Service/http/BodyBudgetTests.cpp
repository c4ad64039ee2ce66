// The body budget takes room for the bytes of a body that have arrived,
// never for what its header announces, and holds each address group, and
// each address inside its group, to its share of it; large bodies leave the
// budget's last eighth to small ones; a full budget makes room from the
// group holding the most, never from a body that has arrived whole.

#include "http/BodyBudget.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using service::BodyBudget;

// With these, the budget is 1024 KiB and its last eighth is 128 KiB, so large bodies may fill it
// only up to 896 KiB.
constexpr std::size_t kKiB = 1024;
constexpr std::size_t kBudgetBytes = 1024 * kKiB;
// The per-address share.
constexpr std::size_t kShareBytes = 512 * kKiB;
// Fields are {whole budget, group share, address share}: the group case narrows the second to 600
// KiB, and the address cases hit the third. Setting the group share to the whole budget leaves
// only the 512 KiB address share binding.
constexpr BodyBudget::Shares kShares { kBudgetBytes, kBudgetBytes, kShareBytes };

// RefusedAtOnce means claim() returned null. RefusedWhileArriving means a claim was given but
// growTo returned false.
enum class Outcome { Admitted, RefusedAtOnce, RefusedWhileArriving };
// Completes makes the loop call complete() after the body's bytes have been grown.
enum class Then { Arrives, Completes };

struct Body {
    const char* address;
    // Nothing for a chunked body.
    std::optional<std::size_t> announced;
    // Bytes passed to growTo in one step, after the claim.
    std::size_t arrived;
    Outcome outcome;
    Then then = Then::Arrives;
};

boost::asio::ip::address addressOf(const char* text)
{
    return boost::asio::ip::make_address(text);
}

TEST(BodyBudget, BodiesTakeRoomAsTheirBytesArriveWithinTheirShares)
{
    struct Case {
        const char* name;
        BodyBudget::Shares shares;
        std::vector<Body> bodies;
        // The bodies refused to make room, in the order they were told.
        std::vector<std::size_t> preempted = {};
    };
    // Worked example, last eighth: 450 + 440 = 890 KiB, and a further 20 KiB would make 910 KiB,
    // past 896, so it is refused. The 16 and 10 KiB bodies are still admitted, reaching 916 KiB.
    // Full budget: group 10.0.1 holds 300 + 440 = 740 KiB, the most, and its 440 KiB body (index
    // 1) is the one taken. That leaves 300 + 150 + 100 = 550 KiB taken.
    const Case cases[] {
        { "announced bodies take nothing until their bytes come", kShares,
            { { "10.0.0.1", 400 * kKiB, 0, Outcome::Admitted }, { "10.0.0.1", 400 * kKiB, 0, Outcome::Admitted },
                { "10.0.0.1", 400 * kKiB, 0, Outcome::Admitted }, { "10.0.0.1", std::nullopt, 0, Outcome::Admitted },
                { "10.0.0.2", 400 * kKiB, 400 * kKiB, Outcome::Admitted } } },
        { "an address's bodies stop at its share, another's do not", kShares,
            { { "10.0.0.1", 400 * kKiB, 300 * kKiB, Outcome::Admitted },
                { "10.0.0.1", std::nullopt, 300 * kKiB, Outcome::RefusedWhileArriving },
                { "10.0.0.1", 400 * kKiB, 200 * kKiB, Outcome::Admitted },
                { "10.0.0.2", 400 * kKiB, 300 * kKiB, Outcome::Admitted } } },
        { "a group's addresses stop at the group's share, another group's do not",
            { kBudgetBytes, 600 * kKiB, kShareBytes },
            { { "10.0.1.1", std::nullopt, 400 * kKiB, Outcome::Admitted },
                { "10.0.1.2", std::nullopt, 300 * kKiB, Outcome::RefusedWhileArriving },
                { "10.0.1.3", std::nullopt, 200 * kKiB, Outcome::Admitted },
                { "10.0.2.1", std::nullopt, 250 * kKiB, Outcome::Admitted } } },
        { "a body announced beyond the share is refused before it arrives", kShares,
            { { "10.0.0.1", kShareBytes + 1, 0, Outcome::RefusedAtOnce }, { "10.0.0.1", kShareBytes, 0, Outcome::Admitted } } },
        { "a body announced beyond its group's share is refused before it arrives",
            { kBudgetBytes, 300 * kKiB, kShareBytes },
            { { "10.0.0.1", 300 * kKiB + 1, 0, Outcome::RefusedAtOnce }, { "10.0.0.1", 300 * kKiB, 0, Outcome::Admitted } } },
        { "large bodies leave the last eighth to small ones", kShares,
            { { "10.0.0.1", std::nullopt, 450 * kKiB, Outcome::Admitted },
                { "10.0.0.2", std::nullopt, 440 * kKiB, Outcome::Admitted },
                { "10.0.0.3", std::nullopt, 20 * kKiB, Outcome::RefusedWhileArriving },
                { "10.0.0.4", 16 * kKiB, 16 * kKiB, Outcome::Admitted }, { "10.0.0.5", 10 * kKiB, 10 * kKiB, Outcome::Admitted } } },
        { "IPv6 addresses have shares of their own", kShares,
            { { "2001:db8::1", std::nullopt, 400 * kKiB, Outcome::Admitted }, { "2001:db8::2", std::nullopt, 400 * kKiB, Outcome::Admitted },
                { "2001:db8::1", std::nullopt, 200 * kKiB, Outcome::RefusedWhileArriving } } },
        { "a full budget makes room from the group holding the most", kShares,
            { { "10.0.1.1", std::nullopt, 300 * kKiB, Outcome::Admitted },
                { "10.0.1.2", std::nullopt, 440 * kKiB, Outcome::Admitted },
                { "10.0.2.1", std::nullopt, 150 * kKiB, Outcome::Admitted },
                { "10.0.3.1", std::nullopt, 100 * kKiB, Outcome::Admitted } },
            { 1 } },
        { "a body that has arrived whole is never taken", kShares,
            { { "10.0.1.1", std::nullopt, 450 * kKiB, Outcome::Admitted, Then::Completes },
                { "10.0.1.2", std::nullopt, 440 * kKiB, Outcome::Admitted, Then::Completes },
                { "10.0.2.1", std::nullopt, 100 * kKiB, Outcome::RefusedWhileArriving } } },
        { "no room is made from groups holding no more than the newcomer's would", kShares,
            { { "10.0.1.1", std::nullopt, 300 * kKiB, Outcome::Admitted },
                { "10.0.2.1", std::nullopt, 300 * kKiB, Outcome::Admitted },
                { "10.0.3.1", std::nullopt, 290 * kKiB, Outcome::Admitted },
                { "10.0.3.2", std::nullopt, 20 * kKiB, Outcome::RefusedWhileArriving } } },
    };
    // Each case gets a fresh budget, so no room carries over between cases.
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto budget = std::make_shared<BodyBudget>(test.shares);
        // Claims stay alive until the case ends, because a dropped claim gives its room back (see
        // the next test). Claims refused while arriving are kept too.
        std::vector<std::unique_ptr<BodyBudget::Claim>> claims;
        std::vector<std::size_t> preempted;
        // What each body should still hold: set to its bytes on admission, zeroed when it is
        // preempted. The sum is then compared with takenBytes.
        std::vector<std::size_t> held(test.bodies.size(), 0);
        for (std::size_t index = 0; index < test.bodies.size(); ++index) {
            const auto& body = test.bodies[index];
            auto claim = budget->claim(addressOf(body.address), body.announced);
            if (claim) {
                // Registered before growTo so the callback is in place when a later body's growth
                // takes this one. It runs inside that later growTo call, on this thread.
                claim->whenPreempted([&, index] {
                    preempted.push_back(index);
                    held[index] = 0;
                });
            }
            // A null claim means the body was refused before any bytes. Otherwise growTo decides
            // between admitted and refused while arriving.
            Outcome outcome = !claim ? Outcome::RefusedAtOnce
                : claim->growTo(body.arrived) ? Outcome::Admitted
                                              : Outcome::RefusedWhileArriving;
            EXPECT_EQ(outcome, body.outcome) << "body " << index;
            // A body refused while arriving counts as holding nothing, so its failed growth must
            // leave no bytes taken.
            if (outcome == Outcome::Admitted)
                held[index] = body.arrived;
            if (claim && body.then == Then::Completes) {
                EXPECT_TRUE(claim->complete()) << "body " << index;
            }
            if (claim)
                claims.push_back(std::move(claim));
        }
        EXPECT_EQ(preempted, test.preempted);
        std::size_t taken = 0;
        for (auto bytes : held)
            taken += bytes;
        // Checks that preempted and refused bodies hold nothing and admitted ones hold exactly
        // their bytes.
        EXPECT_EQ(budget->takenBytes(), taken);
    }
}

// first fills the address's 512 KiB share, so second cannot grow by even one byte. Dropping first
// must bring takenBytes to 0 and let second take the whole share.
TEST(BodyBudget, ABodyGivesItsRoomBackWhenItGoes)
{
    auto budget = std::make_shared<BodyBudget>(kShares);
    const auto address = addressOf("10.0.0.1");
    auto first = budget->claim(address, std::nullopt);
    ASSERT_TRUE(first->growTo(kShareBytes));
    auto second = budget->claim(address, std::nullopt);
    EXPECT_FALSE(second->growTo(1));

    first.reset();

    EXPECT_EQ(budget->takenBytes(), 0u);
    EXPECT_TRUE(second->growTo(kShareBytes));
}

// large (512 KiB) and other (380 KiB) are in one group, 892 KiB together. The newcomer's 100 KiB
// from another group is admitted by taking large. Once large is dropped, only 380 + 100 = 480 KiB
// stay taken.
TEST(BodyBudget, ABodyTakenToMakeRoomGrowsNoMore)
{
    auto budget = std::make_shared<BodyBudget>(kShares);
    auto large = budget->claim(addressOf("10.0.1.1"), std::nullopt);
    bool told = false;
    large->whenPreempted([&] { told = true; });
    ASSERT_TRUE(large->growTo(kShareBytes));
    auto other = budget->claim(addressOf("10.0.1.2"), std::nullopt);
    ASSERT_TRUE(other->growTo(380 * kKiB));
    auto newcomer = budget->claim(addressOf("10.0.2.1"), std::nullopt);

    EXPECT_TRUE(newcomer->growTo(100 * kKiB));

    EXPECT_TRUE(told);
    // A preempted claim answers false to both growth and completion.
    EXPECT_FALSE(large->growTo(kShareBytes + 1));
    EXPECT_FALSE(large->complete());
    large.reset();
    EXPECT_EQ(budget->takenBytes(), 480 * kKiB);
}

}
