#pragma once

#include <cstddef>
#include <optional>
#include <string>

// The checks of what a user types into the exchange forms, in one place: a
// number field takes ASCII digits only, nothing else (no blank, no sign), in
// the lengths its form gives, and is never read as an integer, so a long
// number cannot overflow into a different one. An Alipay account is an
// e-mail address or a mobile number. The delivery-address form's four facts
// decide its one message.
class ExchangeEntryRules {
public:
    static constexpr std::size_t kMobileNumberLength = 11;
    static constexpr std::size_t kQQNumberMinLength = 5;
    static constexpr std::size_t kQQNumberMaxLength = 11;

    // Only the digits 0 to 9, between minLength and maxLength of them.
    static bool isDigits(const std::string& text, std::size_t minLength, std::size_t maxLength);
    // Eleven digits.
    static bool isMobileNumber(const std::string& text);
    // Five to eleven digits: a QQ number, which is also a Tenpay account.
    static bool isQQNumber(const std::string& text);
    // name@domain: exactly one "@"; the name and the domain are labels joined
    // by single dots, the domain at least two of them; a label is letters,
    // marks, numbers, "_" and "-" (the platform's alphanumeric set).
    static bool isEmailAddress(const std::string& text);
    // An e-mail address or a mobile number.
    static bool isAlipayAccount(const std::string& text);

    // The delivery address as typed: what is empty, and whether the mobile
    // number is good.
    struct AddressEntries {
        bool nameEmpty = false;
        bool areaEmpty = false;
        bool streetEmpty = false;
        bool mobileGood = false;
    };
    // The toast for an address that cannot be sent; nothing when it can.
    static std::optional<std::string> deliveryAddressProblem(const AddressEntries& entries);
};
