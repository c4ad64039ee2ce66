#pragma once

#include <string>
#include <vector>

// Hands web addresses the application opens to the desktop's browser: runs
// `xdg-open URL` with posix_spawnp and an argument vector (the address is one
// argument, never part of a shell command), and reaps the child on a
// background thread. Only http:// and https:// addresses without control
// characters are passed on; anything else is refused. The shell installs it
// as the application's web URL handler when there is a display.
class DesktopBrowser {
public:
    static constexpr const char* kOpenCommand = "xdg-open";

    // True for an address the desktop may be asked to open.
    static bool isWebAddress(const std::string& url);

    // The argument vector that opens `url`.
    static std::vector<std::string> openCommand(const std::string& url);

    // Starts the opener; false (with one line on stderr) when it cannot.
    static bool open(const std::string& url);

    // True when a desktop session is there to show a browser.
    static bool hasDisplay();
};
