/*
 * Covers UserLog in two parts: the text shown for an entry's time, and how an entry is read from a
 * JSON dictionary. timeTextOf(stamp, now) uses the current zone and compares the entry's local day
 * with the local day of now. An entry on the same day shows the prefix 今天 and its hours and
 * minutes; any other day shows the month and day with two digits each. The time zone is fixed for
 * the length of each test so that the expected text does not depend on the zone of the machine
 * running it.
 */
#include "MyAccount/UserLog.h"

#include "Testing/ScopedTimeZone.h"
#include "Testing/TestEnvironment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// 5 March 2014, 12:00 in Beijing.
constexpr double kNoonInBeijing = 1393992000;

TEST(UserLogTime, TodayShowsTheClockTimeAndAnyOtherDayItsMonthAndDay)
{
    kit::ScopedTimeZone zone{kit::ScopedTimeZone::kBeijing};
    struct Row {
        std::string name;
        double stamp;
        std::string text;
    };
    // Noon is 1393992000, so midnight that day is 1393992000 − 43200 = 1393948800, and 60 seconds
    // earlier is 23:59 of the day before. The stamp 1393984859 shows 10:00, which means seconds
    // are cut off rather than rounded. A stamp of 0 is the epoch shown at UTC+8, giving 01月01日
    // 08:00.
    const std::vector<Row> rows = {
        {"earlier today", 1393977900, "今天 08:05"},
        {"the first second of today", 1393948800, "今天 00:00"},
        {"23:59 of the day before", 1393948740, "03月04日 23:59"},
        {"a second before the next minute", 1393984859, "今天 10:00"},
        {"the next minute", 1393984860, "今天 10:01"},
        {"tomorrow", 1394067600, "03月06日 09:00"},
        {"the same day a year earlier", 1362442140, "03月05日 08:09"},
        {"two-digit month and day", 1388621340, "01月02日 08:09"},
        {"no time at all", 0, "01月01日 08:00"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(UserLog::timeTextOf(row.stamp, kNoonInBeijing), row.text) << row.name;
}

TEST(UserLogTime, AnEntryAcrossADaylightSavingChangeIsShownWithTodaysOffset)
{
    // The entry falls at 17:00 UTC (12:00 EST), but it is shown at today's offset of UTC−4, which
    // gives 13:00 rather than 12:00.
    kit::ScopedTimeZone zone{"America/New_York"};
    // 10 March 2014, 12:00 daylight time; the entry is 8 March, 12:00 standard time.
    EXPECT_EQ(UserLog::timeTextOf(1394298000, 1394467200), "03月08日 13:00");
}

TEST(UserLogModel, AnEntryIsReadByTheReadingRulesWithItsTimeCountedFromNow)
{
    kit::ScopedTimeZone zone{kit::ScopedTimeZone::kBeijing};
    kit::TestEnvironment env;
    const double now = kit::Clock::now();
    struct Row {
        std::string name;
        std::string json;
        int logId;
        std::string message;
        std::string value;
        std::string time;
    };
    const std::string stamp = std::to_string(static_cast<long long>(now));
    // The Id may come as a number or as a string of digits; missing or null fields give 0 and
    // empty texts, with the time shown as for stamp 0.
    const std::vector<Row> rows = {
        {"numbers", R"({"Id":7,"Message":"签到奖励","Value":"+30","Time":)" + stamp + "}", 7, "签到奖励", "+30",
         UserLog::timeTextOf(now, now)},
        {"texts of digits", R"({"Id":"8","Message":"兑换奖品","Value":"-500","Time":")" + stamp + "\"}", 8, "兑换奖品",
         "-500", UserLog::timeTextOf(now, now)},
        {"nothing at all", "{}", 0, "", "", UserLog::timeTextOf(0, now)},
        {"nulls", R"({"Id":null,"Message":null,"Value":null,"Time":null})", 0, "", "", UserLog::timeTextOf(0, now)},
    };
    for (const auto& row : rows) {
        const UserLog log = UserLog::initWithDictionary(*kit::Value::parseJson(row.json));
        EXPECT_EQ(log.logId(), row.logId) << row.name;
        EXPECT_EQ(log.message(), row.message) << row.name;
        EXPECT_EQ(log.value(), row.value) << row.name;
        EXPECT_EQ(log.time(), row.time) << row.name;
    }
    // 今天 is two 3-byte UTF-8 characters, so it fills the first 6 bytes when the entry stamped now
    // is shown as today.
    EXPECT_EQ(UserLog::initWithDictionary(*kit::Value::parseJson(rows[0].json)).time().substr(0, 6), "今天");
}

}
