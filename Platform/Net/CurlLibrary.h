#pragma once

#include "Foundation/Error.h"

#include <curl/curl.h>

#include <string>

// The few things every user of libcurl in the platform shares: initialising
// the library once per process, and turning a libcurl result into the
// platform's URL error (domain URLError::kDomain, negative codes; never a code
// an application gives its own errors).
namespace kit {

class CurlLibrary {
public:
    static void ensureInitialised();
    static Error errorFor(CURLcode result, const std::string& detail);
};

}
