// Parses arbitrary bytes as JSON, as every reply of the web service is, and
// reads the value in every way the application does, including keeping it in
// the settings file format. Bad input must give nothing, never a crash.

#include "Foundation/PropertyList.h"
#include "Foundation/Value.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void readEverything(const kit::Value& value, int depth)
{
    (void)value.description();
    (void)value.jsonText();
    (void)value.intValue();
    (void)value.longLongValue();
    (void)value.doubleValue();
    (void)value.boolValue();
    (void)value.stringValue();
    (void)value.dataValue();
    if (depth > 32)
        return;
    for (const std::string& key : value.keys())
        readEverything(value[key], depth + 1);
    for (std::size_t index = 0; index < value.size(); ++index)
        readEverything(value[index], depth + 1);
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    std::optional<kit::Value> value = kit::Value::parseJson(bytes, &error);
    if (!value)
        return 0;
    readEverything(*value, 0);

    kit::Value settings = kit::Value::dictionary();
    settings.set("reply", kit::PropertyList::withoutNulls(*value));
    std::optional<kit::Value> kept = kit::PropertyList::decode(kit::PropertyList::encode(settings));
    if (!kept || kept->jsonText() != settings.jsonText())
        std::abort();
    return 0;
}
