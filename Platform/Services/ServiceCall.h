#pragma once

#include "Foundation/Value.h"

#include <string>

// One call that the application made on an outside client's stand-in: the
// operation's name and what it was given, as a dictionary. The stand-ins keep
// every call in order so that tests (and the shell's diagnostics) can see what
// the application asked. Calls may carry keys and secrets: they are kept in
// memory for inspection and never written anywhere.
namespace kit {

struct ServiceCall {
    std::string method;
    Value arguments = Value::dictionary();
};

}
