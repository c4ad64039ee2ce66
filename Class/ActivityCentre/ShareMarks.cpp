/*
 * Reads and writes share marks in the standard user-defaults store: a mark is the integer kMarked
 * (1) under a key that markKey() builds from the entry's id and the task's id.
 */
#include "ActivityCentre/ShareMarks.h"

#include "Foundation/UserDefaults.h"

namespace {

constexpr int kMarked = 1;

}

std::string ShareMarks::markKey(const kit::Value& entryId, int taskId)
{
    return entryId.description() + kSeparator + std::to_string(taskId);
}

bool ShareMarks::isMarked(const std::string& key)
{
    return kit::UserDefaults::standardUserDefaults().objectForKey(key).intValue() == kMarked;
}

void ShareMarks::mark(const std::string& key)
{
    kit::UserDefaults::standardUserDefaults().setInteger(kMarked, key);
}
