/*
 * Reads the bundled region property list into provinces, each holding cities, each holding
 * district names, and answers questions about them by row indices. Each of the upper two levels is
 * a dictionary keyed by decimal row numbers, and each entry is a one-key dictionary whose key is
 * the name and whose value is the next level. Entries are ordered by their number, and malformed
 * ones are skipped. regionText turns three rows into "province,city,district" text, and
 * rowsForRegionText turns such text back into rows.
 */
#include "PrizeExchange/RegionList.h"

#include "Foundation/Bundle.h"
#include "Foundation/PropertyList.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>

namespace {

// The region list is a few hundred kilobytes; anything much larger is not it.
constexpr std::uintmax_t kMaxListBytes = 16 * 1024 * 1024;

std::optional<long long> rowNumber(const std::string& key)
{
    long long number = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
    // The whole key must be a non-negative decimal number: "12a", "-3", "+3" and values that
    // overflow are all rejected.
    if (error != std::errc() || end != key.data() + key.size() || number < 0) {
        return std::nullopt;
    }
    return number;
}

int lastIndex(std::size_t count)
{
    // For count 0 this gives −1; clamped checks for a zero count before using it.
    return static_cast<int>(count) - 1;
}

}

RegionList RegionList::load()
{
    const auto path = kit::Bundle::mainBundle().pathForResource(kResourceName, kResourceType);
    if (!path) {
        return {};
    }
    std::error_code error;
    // A missing file, an unreadable size or an oversized file each give an empty list.
    if (std::filesystem::file_size(*path, error) > kMaxListBytes || error) {
        return {};
    }
    std::ifstream file(*path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto dictionary = kit::PropertyList::decode(bytes);
    // Undecodable bytes also give an empty list, so callers only ever see fewer rows, never an
    // error.
    return dictionary ? fromPropertyList(*dictionary) : RegionList();
}

RegionList RegionList::fromPropertyList(const kit::Value& dictionary)
{
    RegionList list;
    for (const auto& [provinceName, cityLevel] : numberedEntries(dictionary)) {
        Province province{provinceName, {}};
        for (const auto& [cityName, districts] : numberedEntries(cityLevel)) {
            province.cities.push_back({cityName, districtNames(districts)});
        }
        list.provinces_.push_back(std::move(province));
    }
    return list;
}

std::vector<std::pair<std::string, kit::Value>> RegionList::numberedEntries(const kit::Value& level)
{
    std::vector<std::pair<long long, std::pair<std::string, kit::Value>>> rows;
    if (!level.isDictionary()) {
        return {};
    }
    for (const std::string& key : level.keys()) {
        const auto number = rowNumber(key);
        const kit::Value entry = level[key];
        // Entries that are not numbered one-key dictionaries are dropped, so the row indices of
        // the remaining entries close up.
        if (!number || !entry.isDictionary() || entry.size() != 1) {
            continue;
        }
        const std::string name = entry.keys().front();
        rows.push_back({*number, {name, entry[name]}});
    }
    // Sorting is by number, not by text: keys "10" and "2" give 2 before 10. Equal numbers keep
    // the order in which keys() returned them.
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::pair<std::string, kit::Value>> entries;
    for (auto& row : rows) {
        entries.push_back(std::move(row.second));
    }
    return entries;
}

std::vector<std::string> RegionList::districtNames(const kit::Value& list)
{
    std::vector<std::string> names;
    // A value that is not a list gives no districts, and items that are not text are skipped.
    for (std::size_t index = 0; list.isList() && index < list.size(); ++index) {
        if (list[index].isText()) {
            names.push_back(list[index].stringValue());
        }
    }
    return names;
}

std::vector<std::string> RegionList::provinces() const
{
    std::vector<std::string> names;
    for (const Province& province : provinces_) {
        names.push_back(province.name);
    }
    return names;
}

std::vector<std::string> RegionList::cities(int province) const
{
    std::vector<std::string> names;
    if (province >= 0 && province < static_cast<int>(provinces_.size())) {
        for (const City& city : provinces_[province].cities) {
            names.push_back(city.name);
        }
    }
    return names;
}

std::vector<std::string> RegionList::districts(int province, int cityRow) const
{
    const City* found = city(province, cityRow);
    return found ? found->districts : std::vector<std::string>();
}

const RegionList::City* RegionList::city(int province, int cityRow) const
{
    if (province < 0 || province >= static_cast<int>(provinces_.size())) {
        return nullptr;
    }
    const auto& cities = provinces_[province].cities;
    return cityRow >= 0 && cityRow < static_cast<int>(cities.size()) ? &cities[cityRow] : nullptr;
}

RegionList::Rows RegionList::clamped(Rows rows) const
{
    // Each level is clamped against the counts under the level above it, once that level has been
    // clamped. Example: with 3 provinces, {5, −1, 7} becomes province 2, city 0, and district 7
    // clamped to the last district of that city. An empty level gives 0.
    const auto clamp = [](int row, std::size_t count) { return count == 0 ? 0 : std::clamp(row, 0, lastIndex(count)); };
    Rows inside;
    inside.province = clamp(rows.province, provinces_.size());
    inside.city = clamp(rows.city, cities(inside.province).size());
    inside.district = clamp(rows.district, districts(inside.province, inside.city).size());
    return inside;
}

std::optional<std::string> RegionList::regionText(Rows rows) const
{
    const City* found = city(rows.province, rows.city);
    // Any row outside the list gives nothing, including every district row of a city that has no
    // districts.
    if (!found || rows.district < 0 || rows.district >= static_cast<int>(found->districts.size())) {
        return std::nullopt;
    }
    const std::string& province = provinces_[rows.province].name;
    std::string cityName = found->name;
    std::string district = found->districts[rows.district];
    // Repeated names are blanked but the commas stay: "A","A","A" gives "A,,", and "A","B","B"
    // gives "A,B,".
    if (province == cityName && cityName == district) {
        cityName.clear();
        district.clear();
    } else if (cityName == district) {
        district.clear();
    }
    return province + "," + cityName + "," + district;
}

std::optional<RegionList::Rows> RegionList::rowsForRegionText(const std::string& text, Rows preferred) const
{
    // Because of the blanking, different rows can give the same text. The preferred rows are tried
    // first so that stored rows win, and otherwise the first match in list order is returned.
    if (regionText(preferred) == text) {
        return preferred;
    }
    for (int p = 0; p < static_cast<int>(provinces_.size()); ++p) {
        for (int c = 0; c < static_cast<int>(provinces_[p].cities.size()); ++c) {
            for (int d = 0; d < static_cast<int>(provinces_[p].cities[c].districts.size()); ++d) {
                if (regionText({p, c, d}) == text) {
                    return Rows{p, c, d};
                }
            }
        }
    }
    return std::nullopt;
}
