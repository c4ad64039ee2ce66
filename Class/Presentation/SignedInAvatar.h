#pragma once

#include "Base/OwnAvatar.h"
#include "Graphics/Geometry.h"
#include "Graphics/Image.h"
#include "UI/ImageView.h"

#include <memory>
#include <optional>
#include <string>

// Shows the signed-in user's own avatar, for every screen that shows it (the
// account tab's head row, the profile, the user's messages in the message
// centre, the rows of a comment the user has just written, the invitation
// card): the picture OwnAvatar chooses (the one chosen on this device, else
// the avatar address the service gave), else the placeholder. So all of them
// show the same avatar for the same settings.
//
// What shows last wins: a chosen picture or a placeholder ends the load the
// view was waiting for, so a late remote picture never replaces it. Main
// thread only.
class SignedInAvatar {
public:
    struct Look {
        std::shared_ptr<const kit::Image> placeholder;
        // The address loaded when no picture was chosen: the one stored from
        // the login, unless the screen holds user information read since.
        std::string address = OwnAvatar::storedAddress();
        // When given, a remote picture is fitted into this size over the
        // loader's grey, as the rows of comments show it; otherwise it shows
        // as it comes, with no background.
        std::optional<kit::Size> fittedTo = std::nullopt;
    };

    static void showIn(kit::ImageView& view, const Look& look);
    // Shows the picture chosen on this device, when there is one; false,
    // and the view unchanged, when there is none.
    static bool showChosenPictureIn(kit::ImageView& view);
};
