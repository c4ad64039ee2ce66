#pragma once

// What layouts ask of the screen and the system: the main screen's size in
// points and the system version as a number, so that a layout can take the
// branch of the system it runs on ("7.0.4" reads 7.0; a text without a
// leading number reads 0). The sizes come from kit::Screen::main() and the
// version from kit::Device::current(), read at each call, so tests that
// switch profiles see the new one.
class ScreenMetrics {
public:
    // The first system version whose status bar lies over the screen.
    static constexpr double kModernSystemVersion = 7.0;

    static double screenWidth();
    static double screenHeight();
    static double systemVersionNumber();
    // systemVersionNumber() >= kModernSystemVersion.
    static bool isModernSystem();
};
