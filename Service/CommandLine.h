#pragma once

// The command line of marvik-service:
//   marvik-service --port N --db FILE [--seed demo|empty] [--host ADDRESS] [--seed-dir DIR]
//   marvik-service admin --db FILE <command> [arguments...]
//   marvik-service --help
// parse() never throws; a bad line gives its reason and the usage text, and
// --help (or -h) anywhere in a serving line asks for the usage text alone.

#include "Seeder.h"

#include <filesystem>
#include <string>
#include <variant>
#include <vector>

namespace service {

struct ServeOptions {
    int port = 0;
    std::string database;
    std::string host = "127.0.0.1";
    SeedKind seed = SeedKind::Demo;
    std::filesystem::path seedDirectory = Seeder::defaultDirectory();
};

struct AdminOptions {
    std::string database;
    std::vector<std::string> words;
};

struct CommandLineError {
    std::string message;
};

struct HelpRequest {};

class CommandLine {
public:
    using Parsed = std::variant<ServeOptions, AdminOptions, CommandLineError, HelpRequest>;

    static Parsed parse(const std::vector<std::string>& arguments);
    static std::string usage();
};

}
