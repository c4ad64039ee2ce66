/*
 * Parses a reply's bytes into one Value, kept whole, and holds the field-reading rules shared by
 * the modules.
 */
#include "Wire/ServiceReply.h"

#include <limits>

ServiceReply::ServiceReply(kit::Value value)
    : value_(std::move(value))
{
}

ServiceReply ServiceReply::parse(const kit::Bytes& data)
{
    return parse(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
}

ServiceReply ServiceReply::parse(std::string_view text)
{
    auto value = kit::Value::parseJson(text);
    // Invalid JSON and JSON that is not a dictionary, such as a bare list, both give the empty
    // reply.
    if (!value || !value->isDictionary())
        return ServiceReply(kit::Value());
    return ServiceReply(std::move(*value));
}

std::optional<int> ServiceReply::optionalInteger(const kit::Value& field)
{
    if (!present(field))
        return std::nullopt;
    const long long value = field.longLongValue();
    // A number beyond an int gives nothing rather than a wrapped value: 3000000000 reads as
    // nothing here and as 0 through integer().
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(value);
}

std::string ServiceReply::text(const kit::Value& field)
{
    if (field.isText())
        return field.stringValue();
    if (field.isNumber())
        return field.description();
    return {};
}

std::optional<std::string> ServiceReply::optionalText(const kit::Value& field)
{
    // Null, missing, lists and dictionaries give nothing; an empty text still gives a value.
    if (!field.isText() && !field.isNumber())
        return std::nullopt;
    return text(field);
}
