#pragma once

// One request as a module's handler sees it: the call as it came (module,
// method, dictionary, the client's address), the session its "sid" names
// once checked, and the pictures of an upload as the service keeps them,
// decoded and encoded again (see PictureIntake).

#include "domain/Session.h"
#include "http/ApiRequest.h"
#include "store/UploadedImage.h"

#include <optional>
#include <vector>

namespace service {

struct Request : ApiRequest {
    std::optional<Session> session;
    std::vector<UploadedImage> images;
};

}
