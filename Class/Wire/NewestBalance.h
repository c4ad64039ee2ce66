#pragma once

#include "Wire/MoneyMoved.h"

#include <cstdint>
#include <optional>

// The bean balance a screen shows, as MoneyMoved's words tell it, kept in the
// order the requests that told it went out: a reply that arrives after the
// reply to a later request (its request timed out and was sent again, or was
// given up) does not put its older balance back.
class NewestBalance {
public:
    // Takes the change's balance unless a later request's is held. True when
    // the balance shown is to change.
    bool take(const MoneyMoved::Change& change);
    // The balance taken last; nothing before the first.
    std::optional<long long> beans() const { return beans_; }

private:
    std::optional<long long> beans_;
    std::uint64_t requestNumber_ = 0;
};
