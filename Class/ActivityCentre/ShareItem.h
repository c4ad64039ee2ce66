#pragma once

#include "Foundation/Value.h"

#include <string>

// One platform task of a share-to-earn entry, read from an element of its
// "ShareList": the beans a share to the platform earns (shown as "+N"),
// whether the service counts the share as done, and the task's id. A plain
// value; missing or mistyped keys read as the empty text or 0.
class ShareItem {
public:
    static ShareItem initWithShareItem(const kit::Value& dictionary);

    const std::string& shareItem_gold() const { return gold_; }
    int shareItem_isShared() const { return isShared_; }
    int shareItem_itemId() const { return itemId_; }

private:
    std::string gold_;
    int isShared_ = 0;
    int itemId_ = 0;
};
