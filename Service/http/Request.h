#pragma once

// One request as the handlers see it: the module and method from the
// address, the request dictionary, the images of an upload and, once the
// dispatcher has checked "sid", the session; and the client's address.

#include "domain/Session.h"
#include "http/Params.h"
#include "store/DecodedPicture.h"
#include "store/ImageFormat.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace service {

// A picture as the service keeps it: decoded whole and encoded again (see
// PictureIntake), with its pixel size and the size it arrived with.
struct UploadedImage {
    // The position the client gave the picture ("userfile_3" is 3).
    int index = 0;
    ImageFormat format = ImageFormat::Unknown;
    std::string bytes;
    PixelSize size;
    std::size_t receivedBytes = 0;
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
    // The address the request came from, as text ("127.0.0.1").
    std::string clientAddress;

    const Params& params() const { return body.params; }
};

}
