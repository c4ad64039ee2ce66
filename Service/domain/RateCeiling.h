#pragma once

// How often all clients together may do one kind of thing, shared among the
// groups of their addresses (AddressGroup), beside what each address may do
// (see WindowQuota). In each second of the service's clock a group may take
// the ceiling divided among the groups that have asked in that second or in
// the one before, rounded up: a group alone has the whole ceiling, and a
// group that asks within its share is admitted however many addresses
// another group rotates through. While the same groups keep asking, all of
// them together take at most the ceiling (and one more a group, by the
// rounding); a group asking for the first time takes its share beside what
// the others took before it, so in a second in which G groups all ask for
// the first time at most ceiling × (1 + 1/2 + … + 1/G) are taken. Counted in
// memory; only the groups of the last two seconds are kept. Thread-safe.

#include "base/AddressGroup.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <set>

namespace service {

class RateCeiling {
public:
    // Takes one of the group's share of the second `now` (seconds since
    // 1970); false when the group has taken its share of that second.
    bool take(const AddressGroup& group, std::int64_t now, std::size_t ceiling);

private:
    // Starts counting the second `now`, when it is not the one counted.
    void moveTo(std::int64_t now);
    // The groups that asked in this second (the one asking now among them) or the one before.
    std::size_t groupsAsking() const;

    std::mutex m_mutex;
    std::int64_t m_second = 0;
    // What each group that asked in this second has taken of it.
    std::map<AddressGroup, std::size_t> m_taken;
    // The groups that asked in the second before and not yet in this one.
    std::set<AddressGroup> m_askedBefore;
};

}
