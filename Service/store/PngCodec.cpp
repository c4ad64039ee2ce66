#include "store/PngCodec.h"

#include "store/PngChunkBudget.h"
#include "store/PngHeader.h"

#include <png.h>

#include <cstdint>
#include <stdexcept>

namespace service {

namespace {

png_uint_32 formatOf(int channels)
{
    return channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
}

}

std::variant<DecodedPicture, PictureFault> PngCodec::decode(std::string_view bytes, const PixelBounds& bounds)
{
    // libpng reads every chunk up to the picture's data before it tells the
    // size, and the walk inflates the data: what the header claims comes first.
    const auto header = PngHeader::read(bytes);
    if (header && !bounds.allow(header->size()))
        return PictureFault::TooLarge;
    const auto chunks = PngChunkBudget::scan(bytes);
    if (chunks.refused())
        return PictureFault::Unreadable;
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, chunks.decodable.data(), chunks.decodable.size()))
        return PictureFault::Unreadable;
    DecodedPicture picture;
    picture.size = { static_cast<int>(image.width), static_cast<int>(image.height) };
    if (!bounds.allow(picture.size)) {
        png_image_free(&image);
        return PictureFault::TooLarge;
    }
    picture.channels = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0 ? 4 : 3;
    image.format = formatOf(picture.channels);
    picture.pixels.resize(PNG_IMAGE_SIZE(image));
    // Frees the reader whether it succeeds or not.
    if (!png_image_finish_read(&image, nullptr, picture.pixels.data(), 0, nullptr))
        return PictureFault::Unreadable;
    return picture;
}

std::string PngCodec::encode(const DecodedPicture& picture)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.size.width);
    image.height = static_cast<png_uint_32>(picture.size.height);
    image.format = formatOf(picture.channels);
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, picture.pixels.data(), 0, nullptr))
        throw std::runtime_error("the PNG encoder failed");
    std::string bytes(size, '\0');
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, picture.pixels.data(), 0, nullptr))
        throw std::runtime_error("the PNG encoder failed");
    bytes.resize(size);
    return bytes;
}

}
