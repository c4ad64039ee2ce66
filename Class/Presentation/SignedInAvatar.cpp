/*
 * Chooses the avatar's source in a fixed order: the picture chosen on this device, then the
 * placeholder for an empty address, then a remote load through SDWebCacheCategory, fitted or
 * plain.
 */
#include "Presentation/SignedInAvatar.h"

#include "Presentation/SDWebCacheCategory.h"

namespace {

void showAtOnce(kit::ImageView& view, std::shared_ptr<const kit::Image> image)
{
    // Cancelling first keeps a load still under way for this view from replacing the image set
    // here.
    SDWebCacheCategory::cancelCurrentImageLoad(view);
    view.setImage(std::move(image));
}

}

void SignedInAvatar::showIn(kit::ImageView& view, const Look& look)
{
    if (showChosenPictureIn(view)) {
        return;
    }
    if (look.address.empty()) {
        showAtOnce(view, look.placeholder);
        return;
    }
    using Loader = SDWebCacheCategory;
    // A fitted size takes the form with content mode and grey background on; otherwise both are
    // off.
    if (look.fittedTo) {
        Loader::setImageWithURL(view, look.address, Loader::RefreshCache::No, look.placeholder, *look.fittedTo);
        return;
    }
    Loader::setImageWithURL(view, look.address, Loader::RefreshCache::No, Loader::NeedSetViewContentMode::No,
                            Loader::NeedBgColor::No, look.placeholder);
}

bool SignedInAvatar::showChosenPictureIn(kit::ImageView& view)
{
    auto picture = OwnAvatar::chosenPicture();
    if (!picture) {
        return false;
    }
    showAtOnce(view, std::move(picture));
    return true;
}
