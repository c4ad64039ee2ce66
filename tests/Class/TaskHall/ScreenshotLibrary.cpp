/*
 * Builds the device and photo fixtures for the screenshot tests. useDevice picks one of three
 * device profiles, sets its system version, makes it current and sizes the main screen to it.
 * solidPicture draws a single colour into a bitmap at scale 1. addPhoto wraps such a picture in an
 * asset with a date and form and adds it to the shared saved-photos album.
 */
#include "ScreenshotLibrary.h"

#include "Graphics/BitmapContext.h"
#include "UI/Screen.h"

namespace screenshots {

void useDevice(Phone phone, const std::string& systemVersion)
{
    // Any value other than IPhone5 or IPhone4 selects the iPad profile.
    kit::Device device = phone == Phone::IPhone5   ? kit::Device::iPhone5()
                         : phone == Phone::IPhone4 ? kit::Device::iPhone4()
                                                   : kit::Device::iPad();
    device.setSystemVersion(systemVersion);
    kit::Device::setCurrent(device);
    kit::Screen::main().configureForDevice(device);
}

std::shared_ptr<const kit::Image> solidPicture(int width, int height, kit::Color color)
{
    kit::BitmapContext context(kit::Size{double(width), double(height)}, 1);
    context.fillRect({0, 0, double(width), double(height)}, color);
    return context.makeImage();
}

std::shared_ptr<kit::PhotoAsset> addPhoto(int width, int height, kit::Color color, kit::Clock::TimePoint date,
                                          const std::string& form)
{
    auto asset = kit::PhotoAsset::withImage(solidPicture(width, height, color), form, date);
    kit::PhotoLibrary::shared().savedPhotosAlbum()->addAsset(asset);
    return asset;
}

}
