/*
 * Encodes a grey progressive JPEG into memory with libjpeg, using a scan script from bitByBit in
 * which each scan carries one bit of one coefficient. The rows are written one at a time, each
 * filled either with one grey or with the column XOR the row number.
 */
#include "ProgressiveJpeg.h"

#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>
#include <vector>

namespace {

constexpr int kSampleRange = 256;
constexpr int kLowestTopBit = 10;
constexpr int kCoefficients = 64;

// For each of the 64 coefficients in turn it adds 11 scans, from bit 10 down to bit 0. The first
// scan has Ah 0 and each later one refines with Ah one above Al, so a coefficient's scans run (Ah,
// Al) = (0,10), (10,9) … (1,0). The value-initialised scan leaves component_index at 0. resize
// keeps the first count scans, so a small count covers only the DC coefficient's top bits.
std::vector<jpeg_scan_info> bitByBit(int count)
{
    std::vector<jpeg_scan_info> scans;
    for (int coefficient = 0; coefficient < kCoefficients; ++coefficient) {
        for (int bit = kLowestTopBit; bit >= 0; --bit) {
            jpeg_scan_info scan{};
            scan.comps_in_scan = 1;
            scan.Ss = coefficient;
            scan.Se = coefficient;
            scan.Ah = bit == kLowestTopBit ? 0 : bit + 1;
            scan.Al = bit;
            scans.push_back(scan);
        }
    }
    scans.resize(static_cast<std::size_t>(count));
    return scans;
}

}

std::string progressiveJpeg(int width, int height, int scanCount, JpegSamples samples, JpegEntropyCoding coding)
{
    constexpr unsigned char kGrey = 128;
    const auto scans = bitByBit(scanCount);
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 1;
    info.in_color_space = JCS_GRAYSCALE;
    jpeg_set_defaults(&info);
    // This must come after jpeg_set_defaults, which clears scan_info and num_scans. scans must
    // outlive jpeg_finish_compress, which it does as a local.
    info.scan_info = scans.data();
    info.num_scans = static_cast<int>(scans.size());
    info.arith_code = coding == JpegEntropyCoding::Arithmetic ? TRUE : FALSE;
    jpeg_start_compress(&info, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width));
    while (info.next_scanline < info.image_height) {
        for (int x = 0; x < width; ++x) {
            row[static_cast<std::size_t>(x)] =
                samples == JpegSamples::Grey
                    ? kGrey
                    : static_cast<unsigned char>((x ^ static_cast<int>(info.next_scanline)) % kSampleRange);
        }
        JSAMPROW rowPointer = row.data();
        jpeg_write_scanlines(&info, &rowPointer, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // jpeg_mem_dest allocated the buffer with malloc, so it is copied out and then freed with
    // free.
    std::string bytes(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    return bytes;
}
