/*
 * Checks that Analytics::shared() keeps the key and report policy given to start(), keeps only the
 * events logged after start(), and records every call made to it.
 */
#include "Services/Analytics.h"
#include "Testing/ApplicationTestScope.h"
#include "Testing/TestEnvironment.h"

#include <gtest/gtest.h>

namespace {

using kit::Analytics;

TEST(AnalyticsTest, KeepsItsStartAndOnlyTheEventsAfterIt)
{
    kit::TestEnvironment env;
    kit::ApplicationTestScope scope;
    Analytics& analytics = Analytics::shared();

    // This event comes before start() and must not appear in events().
    analytics.event("early");
    analytics.start("0123456789abcdef01234567", kit::AnalyticsReportPolicy::BatchAtLaunch, "");
    analytics.setLogEnabled(true);
    analytics.event("task_open", kit::Value("42"));

    EXPECT_TRUE(analytics.isStarted());
    EXPECT_EQ(analytics.appKey(), "0123456789abcdef01234567");
    // BatchAtLaunch has the underlying value 1.
    EXPECT_EQ(static_cast<int>(analytics.reportPolicy()), 1);
    EXPECT_TRUE(analytics.isLogEnabled());
    ASSERT_EQ(analytics.events().size(), 1u);
    EXPECT_EQ(analytics.events()[0].identifier, "task_open");
    // calls() counts all four calls made above, the early event and setLogEnabled included.
    EXPECT_EQ(analytics.calls().size(), 4u);
}

}
