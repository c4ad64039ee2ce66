#pragma once

#include "Foundation/Value.h"

#include <string>

// Receives PushChannel's reports of finished operations: the operation's
// name (PushChannel::kMethodBind, ...) and a response dictionary with at
// least PushChannel::kResponseErrorCodeKey (0 on success). Main thread.
namespace kit {

class PushChannelDelegate {
public:
    virtual ~PushChannelDelegate() = default;
    virtual void onMethod(const std::string& method, const Value& response) = 0;
};

}
