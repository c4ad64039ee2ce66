/*
 * Checks that SortModule sorts a list of dictionaries by the text of one key, ignoring case, and
 * how it treats other input. listOf wraps each value as a dictionary under "name", and namesOf
 * reads that key back as text through getStringValue.
 */
#include "LB_Utilities/SortModule.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

kit::Value listOf(const std::vector<kit::Value>& names)
{
    kit::Value list = kit::Value::list();
    for (const auto& name : names) {
        kit::Value element = kit::Value::dictionary();
        element.set("name", name);
        list.append(element);
    }
    return list;
}

std::vector<std::string> namesOf(const kit::Value& list)
{
    std::vector<std::string> names;
    for (std::size_t index = 0; index < list.size(); ++index) {
        names.push_back(SortModule::getStringValue(list[index], "name"));
    }
    return names;
}

TEST(SortModuleTest, SortsByTheKeyIgnoringCaseInEitherOrder)
{
    const auto list = listOf({"banana", "Apple", kit::Value::null(), "cherry", "apple", kit::Value(12)});
    using Order = SortModule::SortOrder;
    // Null reads as "" and the number 12 as "12", both sorting before letters. "Apple" and "apple"
    // compare equal and keep their input order in both directions.
    EXPECT_EQ(namesOf(SortModule::sortWithArray(list, "name", Order::Ascending)),
              (std::vector<std::string>{"", "12", "Apple", "apple", "banana", "cherry"}));
    EXPECT_EQ(namesOf(SortModule::sortWithArray(list, "name", Order::Descending)),
              (std::vector<std::string>{"cherry", "banana", "Apple", "apple", "12", ""}));
    // Any other key type keeps the order.
    EXPECT_EQ(SortModule::sortWithArray(list, "name", 1, Order::Ascending), list);
}

TEST(SortModuleTest, OddInputComesBackUnchangedOrSortsAsEmpty)
{
    using Order = SortModule::SortOrder;
    // No value, an empty list, a dictionary and a plain string each come back as given.
    for (const auto& value : {kit::Value(), kit::Value::list(), kit::Value::dictionary(), kit::Value("text")}) {
        EXPECT_EQ(SortModule::sortWithArray(value, "name", Order::Ascending), value);
    }
    kit::Value mixed = kit::Value::list();
    mixed.append(listOf({"b"})[0]);
    mixed.append("not a dictionary");
    mixed.append(kit::Value::dictionary());
    const auto sorted = SortModule::sortWithArray(mixed, "name", Order::Ascending);
    // The string element and the empty dictionary have no name, so they sort as "" ahead of "b",
    // in their input order.
    EXPECT_EQ(sorted[0], mixed[1]);
    EXPECT_EQ(sorted[1], mixed[2]);
    EXPECT_EQ(sorted[2], mixed[0]);
}

}
