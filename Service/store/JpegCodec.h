#pragma once

// JPEG pictures through libjpeg (libjpeg-turbo). Decoding reads the whole
// picture to RGB: a file that ends early (libjpeg would fill the rest in
// grey and warn) or holds a corrupt segment is unreadable, and the header's
// size is checked against the bounds before any pixel is decoded. A
// progressive picture is read scan by scan, and each scan walks the whole
// picture again, so a picture of more than `mostScans` scans (made of many
// tiny ones to cost far more than its bytes) is refused as unreadable as soon
// as its scan past the limit begins. Encoding
// writes RGB at kQuality, without any of the sender's metadata.

#include "store/DecodedPicture.h"

#include <string>
#include <string_view>
#include <variant>

namespace service {

class JpegCodec {
public:
    static constexpr int kQuality = 85;
    // Encoders write about ten scans for a progressive picture.
    static constexpr int kDefaultMostScans = 64;

    static std::variant<DecodedPicture, PictureFault> decode(
        std::string_view bytes, const PixelBounds& bounds, int mostScans = kDefaultMostScans);
    // `picture` must be RGB. Throws std::runtime_error when libjpeg cannot write it.
    static std::string encode(const DecodedPicture& picture);
};

}
