/*
 * Keeps the last delivery address in the standard settings store, one key per field: stored()
 * rebuilds a DeliveryAddress from the keys, and store() writes every key back and synchronizes the
 * store at once.
 */
#include "PrizeExchange/DeliveryAddress.h"

#include "Foundation/UserDefaults.h"

namespace {

// A stored value that is not text, or no value at all, reads as an empty string instead of
// failing.
std::string storedText(const kit::UserDefaults& store, const char* key)
{
    const kit::Value value = store.objectForKey(key);
    return value.isText() ? value.stringValue() : std::string();
}

}

DeliveryAddress DeliveryAddress::stored()
{
    const auto& store = kit::UserDefaults::standardUserDefaults();
    DeliveryAddress address;
    address.name = storedText(store, kNameKey);
    address.area = storedText(store, kAreaKey);
    address.address = storedText(store, kAddressKey);
    address.phoneNumber = storedText(store, kPhoneNumberKey);
    // The rows are taken only when the province key exists; the city and district keys are then
    // read without a check of their own.
    if (store.objectForKey(kProvinceRowKey)) {
        address.rows = RegionList::Rows{static_cast<int>(store.integerForKey(kProvinceRowKey)),
                                        static_cast<int>(store.integerForKey(kCityRowKey)),
                                        static_cast<int>(store.integerForKey(kDistrictRowKey))};
    }
    return address;
}

void DeliveryAddress::store() const
{
    auto& store = kit::UserDefaults::standardUserDefaults();
    store.setObject(name, kNameKey);
    store.setObject(area, kAreaKey);
    store.setObject(address, kAddressKey);
    store.setObject(phoneNumber, kPhoneNumberKey);
    // Without rows, a default-constructed Rows is written in their place.
    const RegionList::Rows written = rows.value_or(RegionList::Rows{});
    store.setInteger(written.province, kProvinceRowKey);
    store.setInteger(written.city, kCityRowKey);
    store.setInteger(written.district, kDistrictRowKey);
    store.synchronize();
}
