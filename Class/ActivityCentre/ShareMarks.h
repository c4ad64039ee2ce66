#pragma once

#include "Foundation/Value.h"

#include <string>

// The marks of the platforms a user has shared an entry to, kept on the
// device in the platform's user-defaults store (not the settings store) so
// that a platform shows "已分享" even before the service says so. A mark is
// the number 1 under a key of the entry's "ShareId" text and the task's id
// joined by an underscore: the two ids written one after the other would
// give entry 1 with task 53 and entry 15 with task 3 the same key. Marks are
// never removed. Safe to call from any thread, as the store is.
class ShareMarks {
public:
    static constexpr const char* kSeparator = "_";

    static std::string markKey(const kit::Value& entryId, int taskId);
    // A stored value whose integer value is 1 marks the platform.
    static bool isMarked(const std::string& key);
    static void mark(const std::string& key);
};
