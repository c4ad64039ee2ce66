/*
 * Checks TourOperator, which runs the service program's commands against a LocalService's
 * database. run says whether a command was done, and giveScratchCards needs a signed-in user.
 * fromEnvironment and actsFromEnvironment yield an operator only when both environment variables
 * are set and non-empty. The fixture starts the service on a database in the test's temporary
 * directory and points the operator at that database.
 */
#include "Application/TourOperator.h"

#include "Base/MyUserDefault.h"
#include "Foundation/Value.h"
#include "Journeys/LocalService.h"
#include "ShellTestFixture.h"
#include "Testing/ScopedEnvironmentVariable.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// A demo user of the service's seed, with a balance.
constexpr const char* kDemoUser = "2";
// Small enough that one credit's effect on the balance is plain to check.
constexpr long long kCredit = 100;

class TourOperatorTest : public ShellTest {
protected:
    // service is declared before tourOperator, so its database exists when the operator is built
    // from it, because members are initialised in declaration order.
    LocalService service{directory / "service.db"};
    TourOperator tourOperator{ZOMARVIK_SERVICE_PROGRAM, service.database()};
};

TEST_F(TourOperatorTest, RunsEachCommandOnTheToursDatabaseAndSaysWhetherItWasDone)
{
    ASSERT_TRUE(service.isRunning());
    // The balance is read first so that later checks compare against it, not against a fixed seed
    // value.
    const auto before = service.beansOf(kDemoUser);
    ASSERT_TRUE(before.has_value());

    EXPECT_TRUE(tourOperator.run({"credit-beans", kDemoUser, std::to_string(kCredit)}));
    EXPECT_EQ(service.beansOf(kDemoUser), *before + kCredit);

    struct Refused {
        const char* why;
        std::vector<std::string> command;
    };
    // Each refused command must report false. The balance check after the loop shows that none of
    // them changed the user's beans.
    for (const Refused& refused : {Refused{"no such user", {"credit-beans", "999999", "1"}},
                                   Refused{"no such command", {"credit-all-beans", kDemoUser}},
                                   Refused{"no such game", {"set-chances", kDemoUser, "dice", "2"}}}) {
        SCOPED_TRACE(refused.why);
        EXPECT_FALSE(tourOperator.run(refused.command));
    }
    EXPECT_EQ(service.beansOf(kDemoUser), *before + kCredit);

    // A program path that does not exist makes run report false rather than fail the test.
    const TourOperator missing(directory / "no-such-program", service.database());
    EXPECT_FALSE(missing.run({"credit-beans", kDemoUser, "1"}));
}

// The tour's user is the one signed in when the games begin; before any
// login there is none to give cards to.
TEST_F(TourOperatorTest, GivesTheSignedInUserScratchCardsBeforeTheGames)
{
    ASSERT_TRUE(service.isRunning());
    // No user id is stored yet, so giving cards reports false.
    EXPECT_FALSE(tourOperator.giveScratchCards(TourOperator::kScratchCards));

    MyUserDefault::standardUserDefaults().setUserId(kit::Value(std::stoll(kDemoUser)));
    // Once a user id is stored, giving cards succeeds and marks prepareGames in the operator's
    // acts.
    EXPECT_TRUE(tourOperator.giveScratchCards(TourOperator::kScratchCards));
    EXPECT_TRUE(tourOperator.acts().prepareGames);
}

TEST_F(TourOperatorTest, TheEnvironmentNamesTheOperatorOnlyWithBothItsProgramAndItsDatabase)
{
    struct Case {
        std::optional<std::string> program;
        std::optional<std::string> database;
        bool operates;
    };
    const std::string program = ZOMARVIK_SERVICE_PROGRAM;
    const std::string database = service.database().string();
    // An empty string counts the same as an unset variable. Only the first case, with both
    // variables set and non-empty, operates.
    for (const Case& named : {Case{program, database, true}, Case{program, std::nullopt, false},
                              Case{std::nullopt, database, false}, Case{program, "", false},
                              Case{"", database, false}}) {
        SCOPED_TRACE(named.program.value_or("(unset)") + " " + named.database.value_or("(unset)"));
        // Both variables are put back as they were when each case ends.
        kit::ScopedEnvironmentVariable programVariable(TourOperator::kProgramVariable, named.program);
        kit::ScopedEnvironmentVariable databaseVariable(TourOperator::kDatabaseVariable, named.database);
        EXPECT_EQ(TourOperator::fromEnvironment().has_value(), named.operates);
        EXPECT_EQ(static_cast<bool>(TourOperator::actsFromEnvironment().prepareGames), named.operates);
    }
}

}
