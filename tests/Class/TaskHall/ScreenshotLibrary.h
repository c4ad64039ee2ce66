#pragma once

#include "Device/Device.h"
#include "Device/PhotoLibrary.h"
#include "Graphics/Color.h"
#include "Graphics/Image.h"

#include <memory>
#include <string>

// The device and its photo library as a screenshot-task test wants them:
// profiles that set both kit::Device and the main screen, solid pictures
// of a size, and photos of the saved-photos album with a date each.
namespace screenshots {

enum class Phone { IPhone5, IPhone4, IPad };

// Makes `phone` the device in use and sizes the main screen to it.
void useDevice(Phone phone, const std::string& systemVersion = "7.0");

// A picture of one colour at scale 1.
std::shared_ptr<const kit::Image> solidPicture(int width, int height, kit::Color color);
// Adds a photo of `width` × `height` pixels in `color`, stored as `form`
// ("PNG", "JPG"), to the shared library's saved-photos album.
std::shared_ptr<kit::PhotoAsset> addPhoto(int width, int height, kit::Color color, kit::Clock::TimePoint date,
                                          const std::string& form = "PNG");

}
