#pragma once

// Registers the handlers of every module the service answers.

#include "modules/Handlers.h"

namespace service {

class Modules {
public:
    static void registerAll(Handlers& handlers);
};

}
