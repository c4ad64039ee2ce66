#pragma once

#include "Graphics/Geometry.h"
#include "Graphics/Image.h"
#include "UI/ImageView.h"

#include <memory>

// Shows the signed-in user's own avatar in an image view, as the rows of a
// comment the user has just written do: the picture the user chose on this
// device when there is one, else the avatar address the service gave, else
// the placeholder. Main thread only.
class SignedInAvatar {
public:
    static void showIn(kit::ImageView& view, std::shared_ptr<const kit::Image> placeholder, kit::Size size);
};
