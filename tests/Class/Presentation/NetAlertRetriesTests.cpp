/*
 * Tests that NetAlertRetries counts each live waiter once per tag, and drops waiters destroyed
 * before the alert shows.
 */
#include "Presentation/NetAlertRetries.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class Waiter : public kit::AlertViewDelegate {
public:
    void alertViewClickedButtonAtIndex(kit::AlertView&, int) override {}
};

TEST(NetAlertRetriesTest, WhoIsGoneBeforeTheAlertShowsIsForgottenAndNobodyWaitsTwice)
{
    const auto retries = NetAlertRetries::create();
    const auto staying = std::make_shared<Waiter>();
    retries->add(staying, 1);
    // Each waiter made here is destroyed at the end of its loop pass, so none of the hundred may
    // remain in the count.
    for (int screen = 0; screen < 100; ++screen) {
        const auto gone = std::make_shared<Waiter>();
        retries->add(gone, 1);
    }
    retries->add(staying, 1);
    retries->add(staying, 2);
    // The repeated add under tag 1 does not count again; tag 2 adds the second entry.
    EXPECT_EQ(retries->count(), 2) << "the one staying, once under each of its tags";
}

}
