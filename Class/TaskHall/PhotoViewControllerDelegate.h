#pragma once

#include "Graphics/Image.h"

#include <memory>

// What the screenshot picker hands back: the picture the user tapped, in
// full resolution, as stored (the upload screen fills a slot with it).
class PhotoViewControllerDelegate {
public:
    virtual ~PhotoViewControllerDelegate() = default;

    virtual void getImageFromLocation(std::shared_ptr<const kit::Image> image) = 0;
};
