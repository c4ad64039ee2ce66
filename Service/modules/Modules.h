#pragma once

// Registers the handlers of every module the service answers.

#include "Dispatcher.h"

namespace service {

class Modules {
public:
    static void registerAll(Dispatcher& dispatcher);
};

}
