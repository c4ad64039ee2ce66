/*
 * Checks the command line in one pass. Plain flags set booleans, and options that take a value are
 * looked up in a table of setters. Each setter checks its value, stores it in the options, and
 * returns an error message or nothing. After the pass, rules that join options are checked. The
 * first problem found ends parsing with an Invalid outcome and a one-line error.
 */
#include "ShellOptions.h"

#include "Device/Device.h"
#include "Foundation/URLScheme.h"

#include <functional>
#include <map>

namespace {

ShellOptions::Parsed invalid(std::string error)
{
    return {ShellOptions::Outcome::Invalid, std::move(error)};
}

}

ShellOptions::Parsed ShellOptions::parse(const std::vector<std::string>& arguments, ShellOptions& options)
{
    using Setter = std::function<std::optional<std::string>(const std::string&)>;
    // Every setter captures `options` by reference and returns nullopt on success or the error
    // line to report.
    const std::map<std::string, Setter> valued{
        {"--service",
         [&](const std::string& url) -> std::optional<std::string> {
             if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0)
                 return "--service needs an http:// or https:// address, not '" + url + "'";
             options.serviceURL = url;
             return std::nullopt;
         }},
        {"--device",
         [&](const std::string& name) -> std::optional<std::string> {
             // Only names Device::named knows are accepted.
             if (!kit::Device::named(name))
                 return "unknown device '" + name + "' (iphone5 or iphone4)";
             options.device = name;
             return std::nullopt;
         }},
        {"--data-dir",
         [&](const std::string& directory) -> std::optional<std::string> {
             // Stored as given; paths are neither checked nor created here.
             options.dataDirectory = directory;
             return std::nullopt;
         }},
        {"--push",
         [&](const std::string& file) -> std::optional<std::string> {
             options.pushFile = file;
             return std::nullopt;
         }},
        {"--installed",
         [&](const std::string& scheme) -> std::optional<std::string> {
             // Checked by asking URLScheme::of about the scheme followed by a colon; repeated
             // --installed options append, and duplicates are kept.
             if (!kit::URLScheme::of(scheme + ":"))
                 return "--installed needs a URL scheme such as myapp, not '" + scheme + "'";
             options.installedSchemes.push_back(scheme);
             return std::nullopt;
         }},
        {"--tour",
         [&](const std::string& directory) -> std::optional<std::string> {
             options.tourDirectory = directory;
             return std::nullopt;
         }},
    };

    // A single-valued option given twice keeps its last value.
    for (std::size_t index = 0; index < arguments.size(); ++index) {
        const std::string& argument = arguments[index];
        // Help wins only if it is reached first: "--help --bogus" shows help, but "--bogus --help"
        // is invalid.
        if (argument == "--help" || argument == "-h")
            return {Outcome::ShowHelp, {}};
        if (argument == "--headless") {
            options.headless = true;
            continue;
        }
        if (argument == "--offline") {
            options.offline = true;
            continue;
        }
        if (argument == "--report-launch") {
            options.reportLaunch = true;
            continue;
        }
        if (argument == "--stay-open") {
            options.stayOpen = true;
            continue;
        }
        const auto setter = valued.find(argument);
        // Anything not listed, including short forms other than -h, is rejected.
        if (setter == valued.end())
            return invalid("unknown argument '" + argument + "'");
        // A value is never empty and never the next option.
        if (index + 1 >= arguments.size() || arguments[index + 1].empty() ||
            arguments[index + 1].rfind("--", 0) == 0)
            return invalid(argument + " needs a value");
        // The pre-increment consumes the value. For example, "--tour --headless" fails above with
        // "--tour needs a value".
        if (auto error = setter->second(arguments[++index]))
            return invalid(*error);
    }
    // Both or neither: --headless without --tour fails, and so does --tour without --headless.
    if (options.headless != options.tourDirectory.has_value())
        return invalid("--headless and --tour DIR go together");
    if (options.reportLaunch && options.headless)
        return invalid("--report-launch needs the window, not --headless");
    if (options.stayOpen && !options.reportLaunch)
        return invalid("--stay-open goes with --report-launch");
    // Value-initialised: Outcome::Run with an empty error.
    return {};
}

std::string ShellOptions::usage(const std::string& programName)
{
    return "usage: " + programName +
           " [--service URL] [--device iphone5|iphone4] [--data-dir DIR] [--push FILE]"
           " [--installed SCHEME]... [--offline] [--headless --tour DIR | --report-launch [--stay-open]]\n"
           "  --service URL     address of the web service (sets ZOMARVIK_SERVICE_URL)\n"
           "  --device NAME     screen and system profile: iphone5 (320x568) or iphone4 (320x480)\n"
           "  --data-dir DIR    where settings and the keychain are kept (sets ZOMARVIK_DATA_DIR)\n"
           "  --push FILE       a push payload (JSON) to launch with; F3 or Alt+P delivers it again\n"
           "  --installed SCHEME  an application claiming SCHEME is installed (repeatable; kept in the data dir)\n"
           "  --offline         start in airplane mode (F4 or Alt+A turns it off and on)\n"
           "  --headless        no window: runs the tour and writes its screenshots\n"
           "  --tour DIR        where the tour's NN-name.png screenshots go\n"
           "  --report-launch   print \"launch NAME\" as the window first shows each launch milestone, then quit\n"
           "  --stay-open       with --report-launch: keep running after the last milestone\n"
           "keys in the window (plain letters are always text):\n"
           "  F1 or Alt+H   home button (to the background, then back)\n"
           "  F2 or Alt+S   shake\n"
           "  F3 or Alt+P   the --push payload again\n"
           "  F4 or Alt+A   airplane mode on and off\n";
}
