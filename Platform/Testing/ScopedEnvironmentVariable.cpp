/*
 * Sets an environment variable for a scope and restores it afterwards, using getenv once to record
 * the earlier value and setenv or unsetenv for every change.
 */
#include "Testing/ScopedEnvironmentVariable.h"

#include <cstdlib>
#include <utility>

namespace kit {

ScopedEnvironmentVariable::ScopedEnvironmentVariable(std::string name, const std::optional<std::string>& value)
    : ScopedEnvironmentVariable(std::move(name))
{
    set(value);
}

ScopedEnvironmentVariable::ScopedEnvironmentVariable(std::string name) : name_(std::move(name))
{
    // An unset variable leaves previous_ empty, so the destructor removes the variable again
    // rather than setting it to an empty value.
    if (const char* current = std::getenv(name_.c_str()))
        previous_ = current;
}

ScopedEnvironmentVariable::~ScopedEnvironmentVariable()
{
    set(previous_);
}

void ScopedEnvironmentVariable::set(const std::optional<std::string>& value)
{
    if (value)
        setenv(name_.c_str(), value->c_str(), 1);
    else
        unsetenv(name_.c_str());
}

}
