#pragma once

#include "Graphics/Image.h"

#include <memory>
#include <string>

// Which picture is the signed-in user's own avatar: the picture the user
// chose on this device when its stored bytes make a picture, else the avatar
// address the service gave at the login. Every screen that shows the own
// avatar asks here (through SignedInAvatar), so all of them choose the same
// for the same settings. It reads the settings store at each call and shows
// nothing itself.
class OwnAvatar {
public:
    // The picture chosen on this device; nullptr when none was chosen or
    // its bytes make no picture.
    static std::shared_ptr<const kit::Image> chosenPicture();
    // The avatar address stored from the service; empty when none is.
    static std::string storedAddress();
};
