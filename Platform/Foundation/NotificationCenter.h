#pragma once

#include "Foundation/Value.h"

#include <functional>
#include <memory>
#include <string>

// The default notification centre: a post is delivered synchronously, on the
// posting thread, to every matching observer in the order they registered.
// An observer registers for a name (or every name) and a sender (or any) with
// a weak owner; once the owner is gone its block is skipped and dropped.
namespace kit {

struct Notification {
    std::string name;
    const void* sender = nullptr;
    Value userInfo;
};

class NotificationCenter {
public:
    using Block = std::function<void(const Notification&)>;

    static NotificationCenter& defaultCenter();

    // An empty name observes every name; a null sender every sender.
    void addObserver(std::weak_ptr<const void> owner, std::string name, Block block,
                     const void* sender = nullptr);
    void removeObserver(const void* owner);
    void removeObserver(const void* owner, const std::string& name);

    void post(const std::string& name, const void* sender = nullptr, Value userInfo = {});

    void reset();
};

}
