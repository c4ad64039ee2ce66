#pragma once

#include "Foundation/Value.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

// The default notification centre: a post is delivered synchronously, on the
// posting thread, to every matching observer in the order they registered.
// An observer registers for a name (or every name) and a sender (or any) with
// a weak owner; while a block runs its owner is kept alive, and once the owner
// is gone its block is never run again.
//
// A registration lasts as long as its owner, without the owner removing it:
// the centre holds the owner weakly and hears nothing of its end, so every
// registration, removal and post first drops the registrations (and the blocks
// with what they captured) of owners that have gone. Registrations of gone
// owners therefore never pile up: a screen opened and closed again and again
// leaves behind at most the last one's, and only until the centre is next used.
//
// Delivery runs over a snapshot of the observers, so a block may post, add
// observers (they hear the next post) and remove observers (a removed one
// hears nothing more, also not the rest of the post in progress).
// Registration and removal are safe from any thread.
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

    NotificationCenter();
    ~NotificationCenter();
    NotificationCenter(const NotificationCenter&) = delete;
    NotificationCenter& operator=(const NotificationCenter&) = delete;

    // An empty name observes every name; a null sender every sender. An owner
    // that is already gone (or empty) registers nothing. Removal goes by the
    // owner's address, the pointer its shared_ptr holds.
    void addObserver(std::weak_ptr<const void> owner, std::string name, Block block,
                     const void* sender = nullptr);
    void removeObserver(const void* owner);
    void removeObserver(const void* owner, const std::string& name);
    // How many registrations `owner` holds for `name`, for tests and
    // diagnostics that check who listens for what.
    std::size_t observerCount(const void* owner, const std::string& name) const;
    // How many registrations the centre holds, those of gone owners not yet
    // dropped included, for tests and diagnostics that check none pile up.
    std::size_t registrationCount() const;

    void post(const std::string& name, const void* sender = nullptr, Value userInfo = {});

    // Drops every observer; tests call it between cases.
    void reset();

private:
    struct State;
    std::unique_ptr<State> state_;
};

}
