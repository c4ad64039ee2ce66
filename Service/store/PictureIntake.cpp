/*
 * Carries each picture from its header to re-encoded bytes. admit reads the format, the size and,
 * for a JPEG, the scan count, and judges them against kBounds, what is left of the request's
 * budget and the upload's rule. Only then does it spend the picture's pixels from the budget.
 * accept decodes within what admit allowed and encodes the result again.
 */
#include "store/PictureIntake.h"

#include "store/JpegMarkers.h"
#include "store/PictureSize.h"
#include "store/PngCodec.h"

#include <algorithm>

namespace service {

namespace {

Refusal codeOf(PictureFault fault)
{
    return fault == PictureFault::TooLarge ? Refusal::PictureTooLarge : Refusal::BadUpload;
}

std::int64_t pixelsOf(PixelSize size)
{
    return static_cast<std::int64_t>(size.width) * size.height;
}

// Decoding allows no more than the header admitted.
PixelBounds boundsOf(PixelSize admitted)
{
    return { std::max(admitted.width, admitted.height), pixelsOf(admitted) };
}

}

std::variant<PictureHeader, Refusal> PictureIntake::admit(std::string_view bytes, PictureBudget& budget, const PictureRule& rule)
{
    PictureHeader header;
    header.format = sniffImageFormat(bytes);
    const auto size = PictureSize::of(bytes);
    if (header.format == ImageFormat::Unknown || !size || size->width <= 0 || size->height <= 0)
        return Refusal::BadUpload;
    header.size = *size;
    // The pixel cap shrinks as earlier pictures spend the budget: with 3,000,000 left, a 1290 ×
    // 2796 picture (3,606,840 pixels) is too large, though kBounds alone allows it.
    const PixelBounds bounds { kBounds.mostSidePixels, std::min(kBounds.mostPixels, budget.pixelsLeft) };
    if (!bounds.allow(header.size))
        return Refusal::PictureTooLarge;
    if (header.format == ImageFormat::Jpeg) {
        const auto scans = JpegMarkers::countScans(bytes);
        if (!scans || *scans > budget.mostScans)
            return Refusal::BadUpload;
        header.scans = *scans;
    }
    if (rule) {
        if (const auto refusal = rule(header))
            return *refusal;
    }
    // The pixels are spent only after every check passes, so a refused picture leaves the budget
    // unchanged.
    budget.pixelsLeft -= pixelsOf(header.size);
    return header;
}

std::variant<UploadedImage, Refusal> PictureIntake::accept(int index, std::string_view bytes, const PictureHeader& header)
{
    // A decoder's header that is larger than the admitted size, in pixels or in its longer side,
    // gives TooLarge.
    const auto bounds = boundsOf(header.size);
    auto decoded = header.format == ImageFormat::Png ? PngCodec::decode(bytes, bounds)
                                                     : JpegCodec::decode(bytes, bounds, header.scans);
    if (const auto* fault = std::get_if<PictureFault>(&decoded))
        return codeOf(*fault);
    const auto& picture = std::get<DecodedPicture>(decoded);
    UploadedImage image;
    image.index = index;
    image.format = header.format;
    // The stored bytes are the re-encoded ones; receivedBytes keeps the length of what was sent.
    image.bytes = header.format == ImageFormat::Png ? PngCodec::encode(picture) : JpegCodec::encode(picture);
    image.size = picture.size;
    image.receivedBytes = bytes.size();
    return image;
}

}
