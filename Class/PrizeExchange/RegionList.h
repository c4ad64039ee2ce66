#pragma once

#include "Foundation/Value.h"

#include <optional>
#include <string>
#include <vector>

// The provinces, their cities and the cities' districts from which a
// delivery address's region is chosen, as the package's region list
// (resource "area" of type "plist") holds them: a dictionary of rows "0",
// "1", ... each holding one province name and its city level, a city level
// of rows each holding one city name and its list of district names. Rows
// are ordered by the numeric value of their keys; entries of any other shape
// are left out, so a damaged list gives fewer rows, never a crash, and a
// missing one gives none.
//
// A region is named by its rows (province, city, district) and shown as its
// region text: the three names joined by commas, where a city that repeats
// its province and district, or a district that repeats its city, is left
// empty (a municipality listed as its own city and district).
//
// A value; reading the list again is how a screen sees a new one.
class RegionList {
public:
    static constexpr const char* kResourceName = "area";
    static constexpr const char* kResourceType = "plist";

    struct Rows {
        int province = 0;
        int city = 0;
        int district = 0;

        constexpr bool operator==(const Rows&) const = default;
    };

    // The list in the package; empty when it is missing or not a dictionary.
    static RegionList load();
    static RegionList fromPropertyList(const kit::Value& dictionary);

    bool isEmpty() const { return provinces_.empty(); }
    std::vector<std::string> provinces() const;
    // Empty outside the list.
    std::vector<std::string> cities(int province) const;
    std::vector<std::string> districts(int province, int city) const;

    // The rows moved inside the list, column by column: a row past the end
    // becomes the last, a negative one the first; 0 where a column is empty.
    Rows clamped(Rows rows) const;
    // The region text of rows inside the list; nothing for rows outside it.
    std::optional<std::string> regionText(Rows rows) const;
    // The rows whose region text is `text`: `preferred` when they give it,
    // else the first in the list that do; nothing when none does.
    std::optional<Rows> rowsForRegionText(const std::string& text, Rows preferred) const;

private:
    struct City {
        std::string name;
        std::vector<std::string> districts;
    };
    struct Province {
        std::string name;
        std::vector<City> cities;
    };

    static std::vector<std::pair<std::string, kit::Value>> numberedEntries(const kit::Value& level);
    static std::vector<std::string> districtNames(const kit::Value& list);
    const City* city(int province, int city) const;

    std::vector<Province> provinces_;
};
