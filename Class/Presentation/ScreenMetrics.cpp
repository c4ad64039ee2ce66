/*
 * Reads the main screen's bounds and the device's version text fresh at each call, turning the
 * text into a number for isModernSystem().
 */
#include "Presentation/ScreenMetrics.h"

#include "Device/Device.h"
#include "UI/Screen.h"

#include <charconv>
#include <string>

double ScreenMetrics::screenWidth()
{
    return kit::Screen::main().bounds().width();
}

double ScreenMetrics::screenHeight()
{
    return kit::Screen::main().bounds().height();
}

double ScreenMetrics::systemVersionNumber()
{
    const std::string version = kit::Device::current().systemVersion();
    double number = 0;
    // When no leading number parses, from_chars leaves `number` at its 0.
    std::from_chars(version.data(), version.data() + version.size(), number);
    return number;
}

bool ScreenMetrics::isModernSystem()
{
    return systemVersionNumber() >= kModernSystemVersion;
}
