#pragma once

#include "Foundation/Value.h"

#include <string>

// The body of every ordinary request to the web service: "PARAM=" followed
// at once by the JSON text of the request dictionary, not URL-encoded. A
// request sent without a dictionary carries "PARAM=(null)", the text of a
// missing object, which the service accepts.
class JSNsstring {
public:
    static std::string initStringByDictionary(const kit::Value& dictionary);
    // The same for any value.
    static std::string initStringByString(const kit::Value& value);
};
