#include "Base/JSNsstring.h"

namespace {

constexpr const char* kBodyPrefix = "PARAM=";

}

std::string JSNsstring::initStringByDictionary(const kit::Value& dictionary)
{
    return initStringByString(dictionary);
}

std::string JSNsstring::initStringByString(const kit::Value& value)
{
    // A missing value reads as the platform's "%@" text of nothing.
    return kBodyPrefix + (value.isNothing() ? value.description() : value.jsonText());
}
