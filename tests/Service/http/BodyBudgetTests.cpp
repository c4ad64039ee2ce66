// The body budget takes room for the bytes of a body that have arrived,
// never for what its header announces, and holds each client address to
// its share of it; large bodies leave the budget's last eighth to small ones.

#include "http/BodyBudget.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using service::BodyBudget;

constexpr std::size_t kKiB = 1024;
constexpr std::size_t kBudgetBytes = 1024 * kKiB;
constexpr std::size_t kShareBytes = 512 * kKiB;

enum class Outcome { Admitted, RefusedAtOnce, RefusedWhileArriving };

struct Body {
    const char* address;
    // Nothing for a chunked body.
    std::optional<std::size_t> announced;
    std::size_t arrived;
    Outcome outcome;
};

boost::asio::ip::address addressOf(const char* text)
{
    return boost::asio::ip::make_address(text);
}

TEST(BodyBudget, BodiesTakeRoomAsTheirBytesArriveWithinTheirAddressShare)
{
    struct Case {
        const char* name;
        std::vector<Body> bodies;
    };
    const Case cases[] {
        { "announced bodies take nothing until their bytes come",
            { { "10.0.0.1", 400 * kKiB, 0, Outcome::Admitted }, { "10.0.0.1", 400 * kKiB, 0, Outcome::Admitted },
                { "10.0.0.1", 400 * kKiB, 0, Outcome::Admitted }, { "10.0.0.1", std::nullopt, 0, Outcome::Admitted },
                { "10.0.0.2", 400 * kKiB, 400 * kKiB, Outcome::Admitted } } },
        { "an address's bodies stop at its share, another's do not",
            { { "10.0.0.1", 400 * kKiB, 300 * kKiB, Outcome::Admitted },
                { "10.0.0.1", std::nullopt, 300 * kKiB, Outcome::RefusedWhileArriving },
                { "10.0.0.1", 400 * kKiB, 200 * kKiB, Outcome::Admitted },
                { "10.0.0.2", 400 * kKiB, 300 * kKiB, Outcome::Admitted } } },
        { "a body announced beyond the share is refused before it arrives",
            { { "10.0.0.1", kShareBytes + 1, 0, Outcome::RefusedAtOnce }, { "10.0.0.1", kShareBytes, 0, Outcome::Admitted } } },
        { "large bodies leave the last eighth to small ones",
            { { "10.0.0.1", std::nullopt, 450 * kKiB, Outcome::Admitted }, { "10.0.0.2", std::nullopt, 440 * kKiB, Outcome::Admitted },
                { "10.0.0.3", std::nullopt, 20 * kKiB, Outcome::RefusedWhileArriving },
                { "10.0.0.4", 16 * kKiB, 16 * kKiB, Outcome::Admitted }, { "10.0.0.5", 10 * kKiB, 10 * kKiB, Outcome::Admitted } } },
        { "IPv6 addresses have shares of their own",
            { { "2001:db8::1", std::nullopt, 400 * kKiB, Outcome::Admitted }, { "2001:db8::2", std::nullopt, 400 * kKiB, Outcome::Admitted },
                { "2001:db8::1", std::nullopt, 200 * kKiB, Outcome::RefusedWhileArriving } } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        auto budget = std::make_shared<BodyBudget>(kBudgetBytes, kShareBytes);
        std::vector<std::unique_ptr<BodyBudget::Claim>> claims;
        std::size_t taken = 0;
        for (std::size_t index = 0; index < test.bodies.size(); ++index) {
            const auto& body = test.bodies[index];
            auto claim = budget->claim(addressOf(body.address), body.announced);
            Outcome outcome = !claim ? Outcome::RefusedAtOnce
                : claim->growTo(body.arrived) ? Outcome::Admitted
                                              : Outcome::RefusedWhileArriving;
            EXPECT_EQ(outcome, body.outcome) << "body " << index;
            if (outcome == Outcome::Admitted)
                taken += body.arrived;
            if (claim)
                claims.push_back(std::move(claim));
        }
        EXPECT_EQ(budget->takenBytes(), taken);
    }
}

TEST(BodyBudget, ABodyGivesItsRoomBackWhenItGoes)
{
    auto budget = std::make_shared<BodyBudget>(kBudgetBytes, kShareBytes);
    const auto address = addressOf("10.0.0.1");
    auto first = budget->claim(address, std::nullopt);
    ASSERT_TRUE(first->growTo(kShareBytes));
    auto second = budget->claim(address, std::nullopt);
    EXPECT_FALSE(second->growTo(1));

    first.reset();

    EXPECT_EQ(budget->takenBytes(), 0u);
    EXPECT_TRUE(second->growTo(kShareBytes));
}

}
