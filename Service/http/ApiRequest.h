#pragma once

// One call of the web service as it came: the module and method from the
// address, the request dictionary, the pictures of an upload as they
// arrived (not decoded: what they are is for the handlers' side to tell),
// and the client's address.

#include "http/Params.h"

#include <string>
#include <string_view>
#include <vector>

namespace service {

// A picture part of an upload: its position ("userfile_3" is 3) and its
// bytes, which view the request's body.
struct ArrivedPicture {
    int index = 0;
    std::string_view bytes;
};

struct RequestBody {
    Params params;
    std::vector<ArrivedPicture> pictures;
};

struct ApiRequest {
    std::string module;
    std::string method;
    RequestBody body;
    // The address the request came from, as text ("127.0.0.1").
    std::string clientAddress;

    const Params& params() const { return body.params; }
};

}
