#pragma once

// One request as the handlers see it: the module and method from the
// address, the request dictionary, the images of an upload and, once the
// dispatcher has checked "sid", the session.

#include "domain/Session.h"
#include "http/Params.h"
#include "store/ImageFormat.h"

#include <optional>
#include <string>
#include <vector>

namespace service {

struct UploadedImage {
    // The position the client gave the picture ("userfile_3" is 3).
    int index = 0;
    ImageFormat format = ImageFormat::Unknown;
    std::string bytes;
};

struct RequestBody {
    Params params;
    std::vector<UploadedImage> images;
};

struct Request {
    std::string module;
    std::string method;
    RequestBody body;
    std::optional<Session> session;

    const Params& params() const { return body.params; }
};

}
