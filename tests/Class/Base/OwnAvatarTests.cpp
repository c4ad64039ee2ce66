/*
 * Checks how OwnAvatar reads the user's own picture and address from MyUserDefault. chosenPicture
 * returns an image only when the stored value is bytes that decode as a picture, and storedAddress
 * returns the icon address the login stored, empty before one is set.
 */
#include "Base/OwnAvatar.h"

#include "Base/MyUserDefault.h"
#include "Graphics/Image.h"
#include "support/Application/ScreenTest.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class OwnAvatarTest : public ScreenTest {};

TEST_F(OwnAvatarTest, ThePictureChosenOnThisDeviceOnlyWhenItsBytesMakeAPicture)
{
    struct Case {
        const char* name;
        kit::Value stored;
        bool gives;
    };
    const kit::Color chosenColour = kit::Color::rgb(40, 80, 220);
    // A 4 by 4 solid PNG, so the pixel at (1,1) equals the chosen colour whenever decoding kept
    // the image.
    const kit::Bytes png = kit::Image::withColor(chosenColour)->scaledTo({4, 4})->pngData();
    const Case cases[] = {
        {"nothing chosen", kit::Value(), false},
        {"a picture's bytes", kit::Value(png), true},
        {"bytes that make no picture", kit::Value(kit::Bytes{'n', 'o', 't'}), false},
        {"an address instead of bytes", kit::Value("http://pics/me.png"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MyUserDefault::standardUserDefaults().setUserPic(c.stored);
        const auto picture = OwnAvatar::chosenPicture();
        // ASSERT ends the whole test at the first case that disagrees, so pixelAt is never called
        // on a null picture.
        ASSERT_EQ(picture != nullptr, c.gives);
        if (picture) {
            EXPECT_EQ(picture->pixelAt(1, 1), chosenColour);
        }
    }
}

TEST_F(OwnAvatarTest, TheStoredAddressIsTheOneTheLoginGave)
{
    EXPECT_EQ(OwnAvatar::storedAddress(), "");
    MyUserDefault::standardUserDefaults().setUserIconUrlStr(kit::Value("http://pics/me.png"));
    EXPECT_EQ(OwnAvatar::storedAddress(), "http://pics/me.png");
}

}
