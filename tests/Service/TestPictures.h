#pragma once

// Pictures for upload tests, made with the service's own encoders: a
// pattern of the given size whose neighbouring pixels differ, as PNG or JPEG
// bytes, and the header of a PNG without its picture; and the pictures of
// decoding bombs: a blank PNG (all zero, a few KiB for millions of pixels)
// and a progressive grey JPEG of one scan per bit of every coefficient.

#include "store/DecodedPicture.h"
#include "support/ProgressiveJpeg.h"

#include <cstdint>
#include <string>

namespace service_test {

class TestPictures {
public:
    static service::DecodedPicture pattern(int width, int height, int channels = 3);
    static std::string png(int width, int height);
    static std::string jpeg(int width, int height);
    static std::string blankPng(int width, int height);
    // kScanBombScans scans; a decoder walks the whole picture for each.
    // Fewer make a progressive picture of that many scans (ProgressiveJpeg).
    static constexpr int kScanBombScans = kProgressiveJpegMostScans;
    static std::string scanBombJpeg(int width, int height, int scans = kScanBombScans);
    // A grey progressive JPEG of the most scans an upload takes,
    // arithmetic-coded (about a kilobyte whatever its size), with stray
    // bytes before its end marker: its markers run whole, so its header is
    // admitted, and a decoder walks every scan of it before it meets the
    // stray bytes, so it is refused only after costing what its scans cost.
    static std::string strayEndedJpeg(int width, int height);
    // A real JPEG of 64 by 64 pixels whose frame header claims the size.
    static std::string jpegClaiming(int width, int height);
    // The PNG signature and a well-formed header chunk claiming the size,
    // and nothing after it.
    static std::string pngHeaderOnly(std::uint32_t width, std::uint32_t height);
    // The picture with `payload` in a chunk (PNG) or segment (JPEG) of its
    // own right after the header, which decoders skip; the payload stays
    // under 64 KiB.
    static std::string pngCarrying(const std::string& png, const std::string& payload);
    static std::string jpegCarrying(const std::string& jpeg, const std::string& payload);
};

}
