/*
 * Sorts a list value in three steps: it builds entries of each element with its case-folded UTF-16
 * key text, stable-sorts them only for the string key type, and rebuilds a list in the resulting
 * order. getStringValue supplies each key's text.
 */
#include "LB_Utilities/SortModule.h"

#include "Foundation/Text.h"

#include <algorithm>
#include <vector>

namespace {

// Only ASCII A to Z are lowered, so "B" and "b" tie while a non-ASCII letter keeps its own code
// unit.
std::u16string foldedCase(const std::string& text)
{
    std::u16string units = kit::Text::toUtf16(text);
    for (auto& unit : units) {
        if (unit >= u'A' && unit <= u'Z') {
            unit = static_cast<char16_t>(unit - u'A' + u'a');
        }
    }
    return units;
}

}

kit::Value SortModule::sortWithArray(const kit::Value& array, const std::string& key, SortOrder order)
{
    return sortWithArray(array, key, kStringKeyType, order);
}

kit::Value SortModule::sortWithArray(const kit::Value& array, const std::string& key, int keyType, SortOrder order)
{
    if (!array.isList() || array.size() == 0) {
        return array;
    }
    struct Entry {
        kit::Value element;
        std::u16string sortText;
    };
    std::vector<Entry> entries;
    // Each key's text is computed once per element before sorting, not again on each comparison.
    for (std::size_t index = 0; index < array.size(); ++index) {
        const kit::Value element = array[index];
        entries.push_back({element, foldedCase(getStringValue(element, key))});
    }
    if (keyType == kStringKeyType) {
        // Descending swaps the operands instead of reversing the result, so equal keys still keep
        // their input order.
        std::stable_sort(entries.begin(), entries.end(), [order](const Entry& a, const Entry& b) {
            return order == SortOrder::Ascending ? a.sortText < b.sortText : b.sortText < a.sortText;
        });
    }
    kit::Value sorted = kit::Value::list();
    for (auto& entry : entries) {
        sorted.append(std::move(entry.element));
    }
    return sorted;
}

std::string SortModule::getStringValue(const kit::Value& element, const std::string& sortKey)
{
    if (!element.isDictionary()) {
        return "";
    }
    const kit::Value value = element[sortKey];
    if (value.isNothing() || value.isNull()) {
        return "";
    }
    return value.description();
}
