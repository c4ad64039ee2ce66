#pragma once

// The answers the service's web site gives over GET and HEAD: a file or a
// generated page with its content type, and the conditional rules that let
// a client keep a copy. A resource with a validator (an entity tag and, for
// files, a time of change) carries ETag and Last-Modified; a request whose
// If-None-Match names that tag (or "*"), or, without If-None-Match, whose
// If-Modified-Since is not before the change, gets 304 Not Modified with no
// body. A resource without a validator is marked not to be stored. HEAD
// gets the headers of GET without the body.

#include "http/Connection.h"

#include <cstdint>
#include <optional>
#include <string>

namespace service {

struct WebResource {
    std::string bytes;
    std::string contentType;
    // Quoted, as the header carries it ("\"1a2b-3c\""); empty for none.
    std::string entityTag;
    std::optional<std::int64_t> modifiedSeconds;
};

class WebResponse {
public:
    static HttpResponse of(const HttpRequest& request, const WebResource& resource);
    static bool isNotModified(const HttpRequest& request, const WebResource& resource);
};

}
