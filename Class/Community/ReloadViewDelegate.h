#pragma once

#include "Foundation/Value.h"

// How the composer hands a new activity comment or show-off post back to the
// screen that opened it, once the service has taken it: one dictionary built
// from what was sent and the new item's id from the reply (the comment's
// seven keys of Comment::initCommentWithDic, or a post in the form of one
// entry of the board's list).
class ReloadViewDelegate {
public:
    virtual ~ReloadViewDelegate() = default;
    virtual void reloadView(const kit::Value& item) = 0;
};
