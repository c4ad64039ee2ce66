#pragma once

// Registers the handlers of every module the service answers.

#include "http/Dispatcher.h"

namespace service {

class Modules {
public:
    static void registerAll(Dispatcher& dispatcher);
};

}
