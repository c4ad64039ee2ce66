/*
 * Turns the program's arguments into one of four results: serve options, admin options, an error
 * message or a help request. A first word "admin" sends the whole list to parseAdmin. Otherwise
 * any "--help" or "-h" wins before options are read, and the rest are read strictly as option and
 * value pairs.
 */
#include "CommandLine.h"

#include "AdminCommands.h"

#include <charconv>

namespace service {

namespace {

constexpr int kHighestPort = 65535;

// "--db FILE" is recognised only right after "admin", and everything after it is the command's
// words. For example, ["admin", "--db", "x.db", "lock-user", "3"] gives database "x.db" and words
// ["lock-user", "3"]. A missing or empty FILE leaves database empty and is refused.
CommandLine::Parsed parseAdmin(const std::vector<std::string>& arguments)
{
    AdminOptions options;
    std::size_t at = 1;
    if (at + 1 < arguments.size() && arguments[at] == "--db") {
        options.database = arguments[at + 1];
        at += 2;
    }
    if (options.database.empty())
        return CommandLineError { "admin needs --db FILE" };
    options.words.assign(arguments.begin() + static_cast<std::ptrdiff_t>(at), arguments.end());
    if (options.words.empty())
        return CommandLineError { "admin needs a command" };
    return options;
}

}

CommandLine::Parsed CommandLine::parse(const std::vector<std::string>& arguments)
{
    if (!arguments.empty() && arguments[0] == "admin")
        return parseAdmin(arguments);
    for (const auto& argument : arguments) {
        if (argument == "--help" || argument == "-h")
            return HelpRequest {};
    }

    ServeOptions options;
    bool portGiven = false;
    // Steps by two, so every option must be followed by its value. A trailing option with no value
    // is refused, and a repeated option keeps its last value.
    for (std::size_t at = 0; at < arguments.size(); at += 2) {
        const auto& option = arguments[at];
        if (at + 1 >= arguments.size())
            return CommandLineError { option + " needs a value" };
        const auto& value = arguments[at + 1];
        if (option == "--port") {
            auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), options.port);
            // The end check refuses trailing text such as "80x", which from_chars alone would
            // accept as 80; the range check refuses values outside 0 to 65535.
            if (value.empty() || error != std::errc() || end != value.data() + value.size() || options.port < 0 || options.port > kHighestPort)
                return CommandLineError { "--port needs a number from 0 to 65535" };
            portGiven = true;
        } else if (option == "--db") {
            options.database = value;
        } else if (option == "--host") {
            options.host = value;
        } else if (option == "--seed") {
            if (value != "demo" && value != "empty")
                return CommandLineError { "--seed is demo or empty" };
            options.seed = value == "demo" ? SeedKind::Demo : SeedKind::Empty;
        } else if (option == "--seed-dir") {
            options.seedDirectory = value;
        } else {
            return CommandLineError { "unknown option " + option };
        }
    }
    // The port is tracked by a flag rather than by its value, because 0 is both the default and a
    // valid port.
    if (!portGiven || options.database.empty())
        return CommandLineError { "--port and --db are required" };
    return options;
}

std::string CommandLine::usage()
{
    return "usage: marvik-service --port N --db FILE [--seed demo|empty] [--host ADDRESS] [--seed-dir DIR]\n"
           "       marvik-service admin --db FILE <command> [arguments...]\n"
           "       marvik-service --help\n"
        + AdminCommands::usage();
}

}
