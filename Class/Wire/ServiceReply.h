#pragma once

#include "Foundation/Value.h"

#include <optional>
#include <string>

// One reply of the web service, read once from its bytes. Every reply is an
// envelope: "flag" 1 with the result in "body", 2 with a negative code in
// "message". Bytes that are not a JSON dictionary give a reply that is not
// JSON: no flag, and every key reads as nothing, so a caller that looks only
// at "body" sees an empty body, never a crash.
//
// The field reads are the ones every module's readers share: an integer is a
// number or a numeric text (null and missing read 0, or nothing where the
// caller must tell them apart; so does a number beyond an int, which is
// never wrapped into one), a text is a text or the digits of a number,
// and null counts as missing.
class ServiceReply {
public:
    static constexpr int kSucceededFlag = 1;
    static constexpr int kFailedFlag = 2;

    static ServiceReply parse(const kit::Bytes& data);
    static ServiceReply parse(std::string_view text);

    // The bytes were a JSON dictionary.
    bool isJson() const { return value_.isDictionary(); }
    // A "flag" other than null was there.
    bool hasFlag() const { return present(value_["flag"]); }
    // "flag" read as an integer; 0 when missing.
    int flag() const { return value_["flag"].intValue(); }
    bool succeeded() const { return flag() == kSucceededFlag; }
    bool failed() const { return flag() == kFailedFlag; }
    // The service said how the request ended, done or refused; otherwise
    // its outcome is not known.
    bool answered() const { return succeeded() || failed(); }
    // "message" read as an integer: the failure's code, 0 when missing.
    int messageCode() const { return value_["message"].intValue(); }

    // "body" (nothing when missing), or any other top-level key.
    kit::Value body() const { return value_["body"]; }
    kit::Value operator[](std::string_view key) const { return value_[key]; }
    // The whole reply; nothing when it was not JSON.
    const kit::Value& value() const { return value_; }

    // The reading rules for fields of a reply.
    static bool present(const kit::Value& field) { return !field.isNothing() && !field.isNull(); }
    static int integer(const kit::Value& field) { return optionalInteger(field).value_or(0); }
    static std::optional<int> optionalInteger(const kit::Value& field);
    static std::string text(const kit::Value& field);
    static std::optional<std::string> optionalText(const kit::Value& field);

private:
    explicit ServiceReply(kit::Value value);

    kit::Value value_;
};
