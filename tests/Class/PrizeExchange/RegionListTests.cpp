/*
 * Tests RegionList, which is built from a nested property-list dictionary of provinces, cities and
 * districts keyed by row number. It answers name lists per row, joined region text, rows found
 * back from that text, and stored rows clamped into range. A small hand-built list drives most
 * cases. The last test loads the packaged list and pins its counts.
 */
#include "PrizeExchange/RegionList.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// Each row is a one-key dictionary: the row's name is its only key, and the value under it holds
// the next level down.
kit::Value entry(const std::string& name, kit::Value value)
{
    kit::Value one = kit::Value::dictionary();
    one.set(name, std::move(value));
    return one;
}

// The lowest level is a plain list of names rather than a dictionary keyed by row.
kit::Value districts(const Names& names)
{
    kit::Value list = kit::Value::list();
    for (const auto& name : names) {
        list.append(name);
    }
    return list;
}

// Two provinces: a municipality listed as its own city and district, and a
// province of eleven cities whose row keys sort differently as text.
kit::Value smallList()
{
    kit::Value top = kit::Value::dictionary();
    kit::Value cityLevel = kit::Value::dictionary();
    // The municipality's only city repeats the province name, and its first district repeats the
    // city name; the regionText cases below rely on both repeats.
    cityLevel.set("0", entry("直辖市", districts({"直辖市", "新区"})));
    top.set("0", entry("直辖市", cityLevel));

    kit::Value cities = kit::Value::dictionary();
    // Keys run "0" to "10". As text, "10" sorts before "2", so finding city 10 at index 10 shows
    // that rows follow numeric order.
    for (int row = 0; row <= 10; ++row) {
        const std::string city = "市" + std::to_string(row);
        cities.set(std::to_string(row), entry(city, districts({city, "区" + std::to_string(row)})));
    }
    top.set("1", entry("省", cities));
    return top;
}

TEST(RegionListTest, RowsFollowTheNumericOrderOfTheirKeysAndOddEntriesAreLeftOut)
{
    kit::Value list = smallList();
    // Three entries that must be dropped: a key that is not a number, a row whose dictionary holds
    // two names, and a row whose value is text instead of a dictionary.
    list.set("x", entry("不是行", kit::Value::dictionary()));
    kit::Value twoNames = entry("甲", kit::Value::dictionary());
    twoNames.set("乙", kit::Value::dictionary());
    list.set("7", twoNames);
    list.set("8", "文本");
    const RegionList regions = RegionList::fromPropertyList(list);

    EXPECT_EQ(regions.provinces(), (Names{"直辖市", "省"}));
    const Names cities = regions.cities(1);
    ASSERT_EQ(cities.size(), 11u);
    EXPECT_EQ(cities[2], "市2");
    EXPECT_EQ(cities[10], "市10");
    EXPECT_EQ(regions.districts(1, 10), (Names{"市10", "区10"}));
    // A province past the end or a negative city row gives an empty list rather than failing, and
    // a top level that is not a dictionary gives an empty RegionList.
    EXPECT_TRUE(regions.cities(2).empty());
    EXPECT_TRUE(regions.districts(1, -1).empty());
    EXPECT_TRUE(RegionList::fromPropertyList(kit::Value("不是字典")).isEmpty());
}

TEST(RegionListTest, RegionTextLeavesOutRepeatedNamesAndFindsItsRowsBack)
{
    const RegionList regions = RegionList::fromPropertyList(smallList());
    struct Case {
        RegionList::Rows rows;
        std::optional<std::string> text;
    };
    // A district that repeats its city comes out empty, as at {1,3,0}. The municipality's city,
    // which repeats the province, is dropped at {0,0,0} but kept at {0,0,1}. A district row past
    // the end, or a province past the end, gives no text.
    for (const Case& c : std::vector<Case>{{{0, 0, 0}, "直辖市,,"},
                                           {{0, 0, 1}, "直辖市,直辖市,新区"},
                                           {{1, 3, 0}, "省,市3,"},
                                           {{1, 3, 1}, "省,市3,区3"},
                                           {{1, 3, 2}, std::nullopt},
                                           {{2, 0, 0}, std::nullopt}}) {
        EXPECT_EQ(regions.regionText(c.rows), c.text) << c.rows.province << c.rows.city << c.rows.district;
    }
    // The names alone decide the result: the right rows and {0,0,0} as the second argument both
    // give {1,3,1}, and unknown names give nullopt.
    EXPECT_EQ(regions.rowsForRegionText("省,市3,区3", {1, 3, 1}), (RegionList::Rows{1, 3, 1}));
    EXPECT_EQ(regions.rowsForRegionText("省,市3,区3", {0, 0, 0}), (RegionList::Rows{1, 3, 1}));
    EXPECT_EQ(regions.rowsForRegionText("火星,某市,某区", {1, 3, 1}), std::nullopt);
}

TEST(RegionListTest, ClampingMovesEachColumnInsideTheList)
{
    const RegionList regions = RegionList::fromPropertyList(smallList());
    struct Case {
        RegionList::Rows stored;
        RegionList::Rows inside;
    };
    // Each column is clamped within the row chosen above it. {9,40,7} becomes province 1, its last
    // city 10 and that city's last district 1. {0,5,5} becomes city 0, the municipality's only
    // one, then district 1. Negative rows become 0.
    for (const Case& c : std::vector<Case>{{{1, 4, 1}, {1, 4, 1}},
                                           {{9, 40, 7}, {1, 10, 1}},
                                           {{-3, -1, -9}, {0, 0, 0}},
                                           {{0, 5, 5}, {0, 0, 1}}}) {
        EXPECT_EQ(regions.clamped(c.stored), c.inside) << c.stored.province << c.stored.city << c.stored.district;
    }
    EXPECT_EQ(RegionList().clamped({4, 4, 4}), (RegionList::Rows{0, 0, 0}));
}

TEST(RegionListTest, ThePackageHoldsThirtyOneProvincesWithTheirCitiesAndDistricts)
{
    // These counts of 31 provinces, 342 cities and 3056 districts pin the packaged data, so
    // editing that data means updating these numbers.
    const RegionList regions = RegionList::load();
    const Names provinces = regions.provinces();
    ASSERT_EQ(provinces.size(), 31u);
    EXPECT_EQ(provinces.front(), "北京市");
    EXPECT_EQ(provinces[9], "江苏省");
    std::size_t cities = 0;
    std::size_t districts = 0;
    for (int province = 0; province < 31; ++province) {
        const auto names = regions.cities(province);
        cities += names.size();
        for (int city = 0; city < static_cast<int>(names.size()); ++city) {
            EXPECT_FALSE(regions.districts(province, city).empty()) << provinces[province] << names[city];
            districts += regions.districts(province, city).size();
        }
    }
    EXPECT_EQ(cities, 342u);
    EXPECT_EQ(districts, 3056u);
    // Province 9's first city and first district repeat no names, so the text holds all three
    // parts.
    EXPECT_EQ(regions.regionText({9, 0, 0}), "江苏省,南京市,玄武区");
}

}
