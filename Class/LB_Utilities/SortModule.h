#pragma once

#include "Foundation/Value.h"

#include <string>

// Sorts a list of dictionaries by the text under one key, ignoring case.
// Values that are not texts are compared by their "%@" text; a null, a
// missing key or an element that is no dictionary counts as "". Letters are
// folded to lower case as ASCII; other characters compare by their UTF-16
// code units. The sort is stable, so equal keys keep their order. No state
// is kept between calls, so any thread may sort.
class SortModule {
public:
    SortModule() = delete;

    enum class SortOrder { Ascending, Descending };

    // The one key type that compares anything; every other type leaves the
    // list in its order.
    static constexpr int kStringKeyType = 0;

    // A sorted copy; a list that is empty, or a value that is no list, comes
    // back unchanged.
    static kit::Value sortWithArray(const kit::Value& array, const std::string& key, SortOrder order);
    static kit::Value sortWithArray(const kit::Value& array, const std::string& key, int keyType, SortOrder order);

    // The text the sort compares for one element.
    static std::string getStringValue(const kit::Value& element, const std::string& sortKey);
};
