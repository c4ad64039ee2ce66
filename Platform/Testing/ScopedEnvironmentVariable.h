#pragma once

#include <optional>
#include <string>

// One environment variable set (or removed) for the length of a scope, and
// put back as it was when the scope ends. Tests use it only where the code
// under test, a library or a child process really reads the environment
// (the data directory, the device profile, the photo folder, SDL's video
// driver, the C library's time zone); the application's own settings are
// changed through AppConfig::Override instead.
//
// The environment is one for the whole process and not safe to change while
// another thread reads it: one thread at a time, with no background work
// reading the variable meanwhile.
namespace kit {

class ScopedEnvironmentVariable {
public:
    // Sets `name` to `value`, or removes it for nothing.
    ScopedEnvironmentVariable(std::string name, const std::optional<std::string>& value);
    // Leaves `name` as it is for now, for code under test that changes it.
    explicit ScopedEnvironmentVariable(std::string name);
    ~ScopedEnvironmentVariable();
    ScopedEnvironmentVariable(const ScopedEnvironmentVariable&) = delete;
    ScopedEnvironmentVariable& operator=(const ScopedEnvironmentVariable&) = delete;

    // Changes the variable again; the end of the scope still puts back what
    // was there before it began.
    void set(const std::optional<std::string>& value);

private:
    std::string name_;
    std::optional<std::string> previous_;
};

}
