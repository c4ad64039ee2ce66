/*
 * Checks an address, then starts xdg-open on it as a child found through PATH. A detached thread
 * waits for that child so it does not linger as a zombie.
 */
#include "DesktopBrowser.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <thread>

extern char** environ;

bool DesktopBrowser::isWebAddress(const std::string& url)
{
    // Without a colon this is the whole address, and the find check below makes `web` false.
    std::string scheme = url.substr(0, url.find(':'));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    const bool web = url.find(':') != std::string::npos && (scheme == "http" || scheme == "https") &&
                     url.compare(scheme.size(), 3, "://") == 0;
    const bool hasControl = std::any_of(url.begin(), url.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        // Bytes below 0x20 and DEL are refused, so no newline or other control byte reaches the
        // opener.
        return byte < 0x20 || byte == 0x7f;
    });
    return web && !hasControl;
}

std::vector<std::string> DesktopBrowser::openCommand(const std::string& url)
{
    return {kOpenCommand, url};
}

bool DesktopBrowser::open(const std::string& url)
{
    if (!isWebAddress(url))
        return false;
    std::vector<std::string> arguments = openCommand(url);
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    const int status = posix_spawnp(&child, kOpenCommand, nullptr, nullptr, argv.data(), environ);
    if (status != 0) {
        std::cerr << "zomarvik: cannot start " << kOpenCommand << ": " << std::strerror(status) << '\n';
        return false;
    }
    // The thread only reaps the child; open has already returned true once xdg-open started,
    // whatever it later exits with.
    std::thread([child] {
        int childStatus = 0;
        waitpid(child, &childStatus, 0);
    }).detach();
    return true;
}

bool DesktopBrowser::hasDisplay()
{
    const char* x11 = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    return (x11 && *x11) || (wayland && *wayland);
}
