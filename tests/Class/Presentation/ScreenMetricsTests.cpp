/*
 * Tests the screen-size and system-version helpers against simulated devices. useDevice sets the
 * current device and configures the main screen for it, and the fixture's destructor resets the
 * device so later tests start from the default. Rows pin width and height for each phone, the
 * parsed version number, and whether the system counts as modern.
 */
#include "Presentation/ScreenMetrics.h"

#include "Device/Device.h"
#include "Testing/UITestEnvironment.h"
#include "UI/Screen.h"

#include <gtest/gtest.h>

namespace {

class ScreenMetricsTest : public ::testing::Test {
protected:
    ~ScreenMetricsTest() override { kit::Device::resetCurrent(); }

    // The device and its screen, as the shell sets them up at launch.
    static void useDevice(const kit::Device& device)
    {
        kit::Device::setCurrent(device);
        kit::Screen::main().configureForDevice(device);
    }

    kit::UITestEnvironment env;
};

TEST_F(ScreenMetricsTest, EachPhoneGivesItsScreenAndTheBranchOfItsSystem)
{
    const struct {
        const char* name;
        kit::Device device;
        double width;
        double height;
        double version;
        bool modern;
    } cases[] = {
        {"4-inch on 7.0", kit::Device::iPhone5(), 320, 568, 7.0, true},
        {"3.5-inch on 6.1", kit::Device::iPhone4(), 320, 480, 6.1, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        useDevice(row.device);
        EXPECT_EQ(ScreenMetrics::screenWidth(), row.width);
        EXPECT_EQ(ScreenMetrics::screenHeight(), row.height);
        EXPECT_DOUBLE_EQ(ScreenMetrics::systemVersionNumber(), row.version);
        EXPECT_EQ(ScreenMetrics::isModernSystem(), row.modern);
    }
}

TEST_F(ScreenMetricsTest, TheVersionReadsAsItsLeadingNumber)
{
    // "7.0.4" gives 7.0 and a bare "8" gives 8, while empty or non-numeric text gives 0, which is
    // not modern; 6.9 is not modern either, so the line falls above 6.9 and at or below 7.0.
    const struct {
        const char* text;
        double number;
        bool modern;
    } cases[] = {
        {"7.0.4", 7.0, true},
        {"6.1.3", 6.1, false},
        {"8", 8.0, true},
        {"6.9", 6.9, false},
        {"", 0, false},
        {"beta", 0, false},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.text);
        // Starts each row from the same phone so only the version text differs.
        kit::Device device = kit::Device::iPhone5();
        device.setSystemVersion(row.text);
        useDevice(device);
        EXPECT_DOUBLE_EQ(ScreenMetrics::systemVersionNumber(), row.number);
        EXPECT_EQ(ScreenMetrics::isModernSystem(), row.modern);
    }
}

}
