#include "store/PngCodec.h"

#include "store/PngChunkBudget.h"
#include "store/PngHeader.h"

#include <png.h>

#include <stdexcept>
#include <utility>

namespace service {

namespace {

constexpr int kRgbChannels = 3;
constexpr int kRgbaChannels = 4;

png_uint_32 formatOf(int channels)
{
    return channels == kRgbaChannels ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
}

// What the reader's callbacks fill, owned by the caller of the function
// that jumps (see decodeInto).
struct Reading {
    PixelBounds bounds;
    DecodedPicture picture;
    std::size_t rowBytes = 0;
    // From the first row on, every warning is about the picture's data
    // (the walk leaves no chunk after it but IEND): data past the rows, a
    // stream broken or ending early, a wrong checksum. Each refuses it.
    bool rowsBegun = false;
    bool tooLarge = false;
    // IEND was read after every row had come.
    bool whole = false;
};

Reading& readingOf(png_structp png)
{
    return *static_cast<Reading*>(png_get_progressive_ptr(png));
}

// libpng reports an error through this function, which must not return: it
// jumps back to the setjmp of decodeInto. The callbacks between hold nothing
// that needs a destructor; what they fill is the caller's.
[[noreturn]] void jumpBack(png_structp png, png_const_charp)
{
    png_longjmp(png, 1);
}

void refuseDataWarnings(png_structp png, png_const_charp message)
{
    if (static_cast<Reading*>(png_get_error_ptr(png))->rowsBegun)
        png_error(png, message);
}

// Before the first row: the size is judged against the bounds, and every
// layout is turned into 8-bit RGB, or RGBA where the picture has alpha or
// transparency, in the sRGB encoding.
void onInfo(png_structp png, png_infop info)
{
    auto& reading = readingOf(png);
    const PixelSize size { static_cast<int>(png_get_image_width(png, info)), static_cast<int>(png_get_image_height(png, info)) };
    if (!reading.bounds.allow(size)) {
        reading.tooLarge = true;
        png_error(png, "picture beyond its bounds");
    }
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_alpha_mode(png, PNG_ALPHA_PNG, PNG_DEFAULT_sRGB);
    if (png_get_interlace_type(png, info) != PNG_INTERLACE_NONE)
        png_set_interlace_handling(png);
    png_read_update_info(png, info);
    reading.picture.size = size;
    reading.picture.channels = png_get_channels(png, info) == kRgbaChannels ? kRgbaChannels : kRgbChannels;
    reading.rowBytes = png_get_rowbytes(png, info);
    reading.picture.pixels.resize(reading.rowBytes * static_cast<std::size_t>(size.height));
    reading.rowsBegun = true;
}

// Each row as it is inflated; an interlaced picture's rows come once per
// pass, each pass adding its pixels (`row` is empty for a row a pass skips).
void onRow(png_structp png, png_bytep row, png_uint_32 rowNumber, int)
{
    auto& reading = readingOf(png);
    if (row)
        png_progressive_combine_row(png, reading.picture.pixels.data() + rowNumber * reading.rowBytes, row);
}

// libpng reads IEND once the data stream has ended, which it may do before
// the last row: the rows are whole when the last pass, or the last row of a
// picture without passes, is behind the reader.
void onEnd(png_structp png, png_infop info)
{
    constexpr int kLastPass = 6;
    readingOf(png).whole
        = png_get_current_pass_number(png) > kLastPass || png_get_current_row_number(png) >= png_get_image_height(png, info);
}

// Reads `bytes` through libpng's progressive reader, which inflates the
// picture's data as it comes, a row at a time, and stops at the first byte
// the stream holds past the last row (warning then, which refuses the
// picture here): so a stream carrying gigabytes after its rows costs one
// row more than the picture, with no pass over the data but the one that
// decodes it. True when the picture came out whole.
bool decodeInto(const std::string& bytes, Reading& reading)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &reading, jumpBack, refuseDataWarnings);
    if (!png)
        return false;
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    if (!info)
        png_error(png, "no memory for the picture's information");
    png_set_progressive_read_fn(png, &reading, onInfo, onRow, onEnd);
    png_process_data(png, info, reinterpret_cast<png_bytep>(const_cast<char*>(bytes.data())), bytes.size());
    png_destroy_read_struct(&png, &info, nullptr);
    return reading.whole;
}

}

std::variant<DecodedPicture, PictureFault> PngCodec::decode(std::string_view bytes, const PixelBounds& bounds)
{
    // What the header claims comes before the chunks are walked.
    const auto header = PngHeader::read(bytes);
    if (header && !bounds.allow(header->size()))
        return PictureFault::TooLarge;
    const auto chunks = PngChunkBudget::scan(bytes);
    if (chunks.refused())
        return PictureFault::Unreadable;
    Reading reading;
    reading.bounds = bounds;
    if (!decodeInto(chunks.decodable, reading))
        return reading.tooLarge ? PictureFault::TooLarge : PictureFault::Unreadable;
    return std::move(reading.picture);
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
