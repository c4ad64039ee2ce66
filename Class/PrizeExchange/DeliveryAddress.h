#pragma once

#include "PrizeExchange/RegionList.h"

#include <optional>
#include <string>

// The delivery address the user gave with the last order of goods sent by
// post, as the settings store keeps it between runs: the receiver's name,
// the region text as shown (with its commas), the street, the mobile number
// and the region's rows in the region list. It is written only after an
// order succeeded, and read when the address form opens, which fills its
// fields from it.
class DeliveryAddress {
public:
    static constexpr const char* kNameKey = "UserRewardName";
    static constexpr const char* kAreaKey = "UserRewardArea";
    static constexpr const char* kAddressKey = "UserRewardAdress";
    static constexpr const char* kPhoneNumberKey = "UserRewardPhoneNumber";
    static constexpr const char* kProvinceRowKey = "proIndex";
    static constexpr const char* kCityRowKey = "cityIndex";
    static constexpr const char* kDistrictRowKey = "disIndex";

    // What the store holds; a text that is not stored reads empty, rows that
    // are not stored read nothing.
    static DeliveryAddress stored();
    // Writes all seven keys (the rows as integers) and saves the store at once.
    void store() const;

    std::string name;
    std::string area;
    std::string address;
    std::string phoneNumber;
    std::optional<RegionList::Rows> rows;
};
