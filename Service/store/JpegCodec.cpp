#include "store/JpegCodec.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <stdexcept>

namespace service {

namespace {

constexpr int kRgbChannels = 3;

// libjpeg reports an error by calling error_exit, which must not return:
// it jumps back to the setjmp of the function that called into libjpeg.
// Those functions hold nothing that needs a destructor between setjmp and
// the jump; what they fill belongs to their caller.
struct JumpingErrors {
    jpeg_error_mgr manager {};
    std::jmp_buf jump {};
};

[[noreturn]] void jumpBack(j_common_ptr common)
{
    std::longjmp(reinterpret_cast<JumpingErrors*>(common->err)->jump, 1);
}

void keepQuiet(j_common_ptr)
{
}

// Called by libjpeg as it reads; ends the decoding (through error_exit) once
// the picture's scans pass the limit.
struct ScanLimit {
    jpeg_progress_mgr manager {};
    int mostScans = 0;
};

void checkScans(j_common_ptr common)
{
    auto* info = reinterpret_cast<j_decompress_ptr>(common);
    if (info->input_scan_number > reinterpret_cast<ScanLimit*>(info->progress)->mostScans)
        common->err->error_exit(common);
}

jpeg_error_mgr* installed(JumpingErrors& errors)
{
    jpeg_error_mgr* manager = jpeg_std_error(&errors.manager);
    manager->error_exit = jumpBack;
    manager->output_message = keepQuiet;
    return manager;
}

// Fills `picture`; false when the bytes are not a whole JPEG picture, with
// `tooLarge` set when its header claims more than the bounds.
bool decodeInto(std::string_view bytes, const PixelBounds& bounds, int mostScans, DecodedPicture& picture, bool& tooLarge)
{
    jpeg_decompress_struct info {};
    JumpingErrors errors;
    ScanLimit scanLimit;
    scanLimit.manager.progress_monitor = checkScans;
    scanLimit.mostScans = mostScans;
    info.err = installed(errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    info.progress = &scanLimit.manager;
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    picture.size = { static_cast<int>(info.image_width), static_cast<int>(info.image_height) };
    if (!bounds.allow(picture.size)) {
        tooLarge = true;
        jpeg_destroy_decompress(&info);
        return false;
    }
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    picture.channels = kRgbChannels;
    const std::size_t rowBytes = static_cast<std::size_t>(info.output_width) * kRgbChannels;
    picture.pixels.resize(rowBytes * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = picture.pixels.data() + rowBytes * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    // A premature end of data or a corrupt segment is only a warning to libjpeg.
    const bool whole = errors.manager.num_warnings == 0;
    jpeg_destroy_decompress(&info);
    return whole;
}

bool encodeInto(const DecodedPicture& picture, unsigned char*& buffer, unsigned long& size)
{
    jpeg_compress_struct info {};
    JumpingErrors errors;
    info.err = installed(errors);
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(picture.size.width);
    info.image_height = static_cast<JDIMENSION>(picture.size.height);
    info.input_components = kRgbChannels;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, JpegCodec::kQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::size_t rowBytes = static_cast<std::size_t>(picture.size.width) * kRgbChannels;
    while (info.next_scanline < info.image_height) {
        auto* row = const_cast<JSAMPROW>(picture.pixels.data() + rowBytes * info.next_scanline);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}

std::variant<DecodedPicture, PictureFault> JpegCodec::decode(std::string_view bytes, const PixelBounds& bounds, int mostScans)
{
    DecodedPicture picture;
    bool tooLarge = false;
    if (!decodeInto(bytes, bounds, mostScans, picture, tooLarge))
        return tooLarge ? PictureFault::TooLarge : PictureFault::Unreadable;
    return picture;
}

std::string JpegCodec::encode(const DecodedPicture& picture)
{
    if (picture.channels != kRgbChannels)
        throw std::runtime_error("a JPEG picture is encoded from RGB samples");
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    const bool encoded = encodeInto(picture, buffer, size);
    std::string bytes;
    if (encoded)
        bytes.assign(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    if (!encoded)
        throw std::runtime_error("the JPEG encoder failed");
    return bytes;
}

}
