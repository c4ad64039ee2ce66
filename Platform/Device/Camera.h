#pragma once

#include "Graphics/Image.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <vector>

// The device's camera. On the desktop a folder of pictures plays it:
// ZOMARVIK_CAMERA_DIR names the folder, and each shot is the next PNG or
// JPEG file of the folder in the order of the file names, starting over
// after the last, decoded as a photo is (upright by its EXIF orientation),
// at scale 1. Without the setting, or with a folder that holds no picture,
// the device has no camera, as a simulator has none. Tests script the shots
// with setPictures().
//
// Main thread only.
namespace kit {

class Camera {
public:
    static constexpr const char* kPictureFolderVariable = "ZOMARVIK_CAMERA_DIR";

    static Camera& shared();
    // Forgets scripted pictures; the next use reads the setting again.
    static void resetShared();

    bool isAvailable() const;
    // The next shot; nullptr without a camera or when the file cannot be read.
    std::shared_ptr<const Image> takePicture();

    // --- Scripting ----------------------------------------------------------
    // The shots to take in turn, instead of the folder's; none takes away the camera.
    void setPictures(std::vector<std::shared_ptr<const Image>> pictures);

    Camera();

private:
    std::vector<std::filesystem::path> files_;
    std::vector<std::shared_ptr<const Image>> scripted_;
    bool isScripted_ = false;
    std::size_t next_ = 0;
};

}
