/*
 * Picks the signed-in user's own avatar from the settings store: the picture's stored bytes if
 * they decode, else the service's address.
 */
#include "Base/OwnAvatar.h"

#include "Base/MyUserDefault.h"

std::shared_ptr<const kit::Image> OwnAvatar::chosenPicture()
{
    const kit::Value chosen = MyUserDefault::standardUserDefaults().getUserPic();
    return chosen.isData() ? kit::Image::decode(chosen.dataValue()) : nullptr;
}

std::string OwnAvatar::storedAddress()
{
    return MyUserDefault::standardUserDefaults().getUserIconUrl();
}
