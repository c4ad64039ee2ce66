#pragma once

#include "Foundation/Value.h"

#include <cstddef>
#include <optional>
#include <string>

// Reads the body at a URL into bytes, blocking the calling thread: the image
// loaders call it on a background queue. The read moves as TransferPolicy
// says, as the connections of URLConnection do: only http and https URLs are
// read, and redirects are followed (to http and https only). The whole read is bounded
// by `timeoutSeconds` and the body by `maxBytes`. Anything short of a complete
// successful (2xx) body gives nothing: a bad URL, a time-out, a body too large,
// an HTTP error status, a transport error.
namespace kit {

class URLReader {
public:
    static std::optional<Bytes> read(const std::string& url, double timeoutSeconds, std::size_t maxBytes);
};

}
