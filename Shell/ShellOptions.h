#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the zomarvik command line asks for:
//
//   zomarvik [--service URL] [--device iphone5|iphone4] [--data-dir DIR]
//            [--push FILE] [--installed SCHEME]... [--offline]
//            [--headless --tour DIR | --report-launch [--stay-open]]
//
// parse() takes the arguments after the program name and either fills the
// options or says, in one line, what is wrong with them; usage() is the text
// to print beside that line. Nothing is checked on disk here: the shell reads
// the push file and creates the tour directory when it starts.
struct ShellOptions {
    enum class Outcome { Run, ShowHelp, Invalid };

    struct Parsed {
        Outcome outcome = Outcome::Run;
        std::string error;
    };

    static constexpr const char* kDefaultDevice = "iphone5";

    std::optional<std::string> serviceURL;
    std::string device = kDefaultDevice;
    std::optional<std::filesystem::path> dataDirectory;
    std::optional<std::filesystem::path> pushFile;
    bool headless = false;
    std::optional<std::filesystem::path> tourDirectory;
    // Report the launch's milestones on standard output and quit once all
    // are reached (windowed runs only).
    bool reportLaunch = false;
    // With reportLaunch: keep running once all are reached, until the window
    // closes or the program is ended (what it does idle can be measured).
    bool stayOpen = false;
    // Applications to install before the launch, by their URL schemes.
    std::vector<std::string> installedSchemes;
    // Start in airplane mode.
    bool offline = false;

    static Parsed parse(const std::vector<std::string>& arguments, ShellOptions& options);
    static std::string usage(const std::string& programName);
};
