/*
 * Picks the avatar in a fixed order: the picture chosen on this device, then the address the
 * service gave, then the placeholder.
 */
#include "Base/SignedInAvatar.h"

#include "Base/MyUserDefault.h"
#include "LB_Utilities/SDWebCacheCategory.h"

#include <string>

void SignedInAvatar::showIn(kit::ImageView& view, std::shared_ptr<const kit::Image> placeholder, kit::Size size)
{
    const MyUserDefault& settings = MyUserDefault::standardUserDefaults();
    // Picture data that does not decode falls through to the address.
    if (const kit::Value chosen = settings.getUserPic(); chosen.isData()) {
        if (const auto picture = kit::Image::decode(chosen.dataValue())) {
            // Cancelling any download still running for the view keeps it from later replacing the
            // picture set here.
            SDWebCacheCategory::cancelCurrentImageLoad(view);
            view.setImage(picture);
            return;
        }
    }
    const std::string address = settings.getUserIconUrl();
    if (address.empty()) {
        SDWebCacheCategory::cancelCurrentImageLoad(view);
        view.setImage(std::move(placeholder));
        return;
    }
    SDWebCacheCategory::setImageWithURL(view, address, SDWebCacheCategory::RefreshCache::No, std::move(placeholder),
                                        size);
}
