/*
 * Gives the app one lazily made camera whose shots come either from the PNG and JPEG files of the
 * folder named by the environment setting or from a list of scripted images. The folder is scanned
 * once, when the instance is made. takePicture walks whichever list is active with a single
 * counter and wraps around after the last item. resetShared destroys the instance, so the next
 * shared() call scans the folder again and drops any scripted pictures.
 */
#include "Device/Camera.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace kit {

namespace {

std::unique_ptr<Camera>& sharedSlot()
{
    static std::unique_ptr<Camera> camera;
    return camera;
}

bool isPictureFile(const std::filesystem::directory_entry& entry)
{
    std::string extension = entry.path().extension().string();
    // The extension is lower-cased so that ".JPG" and ".Jpeg" also match; the unsigned char
    // parameter keeps tolower defined for bytes above 127.
    std::ranges::transform(extension, extension.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return entry.is_regular_file() && (extension == ".png" || extension == ".jpg" || extension == ".jpeg");
}

std::vector<std::filesystem::path> picturesIn(const char* folder)
{
    std::vector<std::filesystem::path> files;
    std::error_code error;
    // The error_code overloads turn an unset setting, a path that is not a directory or an
    // unreadable folder into an empty list, which makes the camera unavailable instead of
    // throwing.
    if (!folder || !std::filesystem::is_directory(folder, error)) {
        return files;
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (isPictureFile(entry)) {
            files.push_back(entry.path());
        }
    }
    // Every path shares the same folder, so sorting whole paths orders the shots by file name.
    std::ranges::sort(files);
    return files;
}

}

Camera& Camera::shared()
{
    auto& camera = sharedSlot();
    if (!camera) {
        camera = std::make_unique<Camera>();
    }
    return *camera;
}

void Camera::resetShared()
{
    sharedSlot().reset();
}

Camera::Camera() : files_(picturesIn(std::getenv(kPictureFolderVariable))) {}

bool Camera::isAvailable() const
{
    return isScripted_ ? !scripted_.empty() : !files_.empty();
}

std::shared_ptr<const Image> Camera::takePicture()
{
    if (!isAvailable()) {
        return nullptr;
    }
    if (isScripted_) {
        // The modulo wraps the counter: with 3 pictures, next_ values 0, 1, 2, 3 pick 0, 1, 2, 0.
        return scripted_[next_++ % scripted_.size()];
    }
    return Image::fromFile(files_[next_++ % files_.size()]);
}

void Camera::setPictures(std::vector<std::shared_ptr<const Image>> pictures)
{
    // From here on the folder list is ignored until resetShared; an empty vector makes isAvailable
    // false.
    scripted_ = std::move(pictures);
    isScripted_ = true;
    next_ = 0;
}

}
