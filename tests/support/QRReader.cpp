/*
 * Turns a kit::Image into 8-bit grey laid over white and hands it to zbar with only QR decoding
 * enabled. The text of each decoded symbol is returned in zbar's order. The deleters bind the zbar
 * objects to unique_ptr so they are destroyed on every way out.
 */
#include "support/QRReader.h"

#include <zbar.h>

#include <cstdint>
#include <memory>

namespace {

struct ScannerDeleter {
    void operator()(zbar::zbar_image_scanner_t* scanner) const { zbar::zbar_image_scanner_destroy(scanner); }
};
struct ImageDeleter {
    void operator()(zbar::zbar_image_t* image) const { zbar::zbar_image_destroy(image); }
};

// Each pixel's luma uses the 0.299/0.587/0.114 weights and is blended with white by alpha, taken
// as a fraction. An alpha of 0 gives 255, and 1 gives the luma itself; the + 0.5 rounds. For
// example, black at alpha 0.5 becomes 127.5 + 0.5, which is 128.
std::vector<std::uint8_t> greyOnWhite(const kit::Image& image)
{
    const int width = image.pixelWidth();
    const int height = image.pixelHeight();
    std::vector<std::uint8_t> grey(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const kit::Color c = image.pixelAt(x, y);
            const double luma = 0.299 * c.red255() + 0.587 * c.green255() + 0.114 * c.blue255();
            grey[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                std::uint8_t(luma * c.alpha() + 255 * (1 - c.alpha()) + 0.5);
        }
    }
    return grey;
}

}

std::vector<std::string> readQRCodes(const kit::Image& image)
{
    std::vector<std::uint8_t> grey = greyOnWhite(image);
    const std::unique_ptr<zbar::zbar_image_scanner_t, ScannerDeleter> scanner(zbar::zbar_image_scanner_create());
    // Every symbology is turned off first, so the next line leaves QR codes as the only kind
    // found.
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_NONE, zbar::ZBAR_CFG_ENABLE, 0);
    zbar::zbar_image_scanner_set_config(scanner.get(), zbar::ZBAR_QRCODE, zbar::ZBAR_CFG_ENABLE, 1);
    // frame is declared after grey, so it is destroyed first, while the pixels it points to still
    // exist; the null cleanup leaves freeing them to the vector.
    const std::unique_ptr<zbar::zbar_image_t, ImageDeleter> frame(zbar::zbar_image_create());
    zbar::zbar_image_set_format(frame.get(), zbar_fourcc('Y', '8', '0', '0'));
    zbar::zbar_image_set_size(frame.get(), unsigned(image.pixelWidth()), unsigned(image.pixelHeight()));
    zbar::zbar_image_set_data(frame.get(), grey.data(), grey.size(), nullptr);
    zbar::zbar_scan_image(scanner.get(), frame.get());

    std::vector<std::string> texts;
    for (const zbar::zbar_symbol_t* symbol = zbar::zbar_image_first_symbol(frame.get()); symbol;
         symbol = zbar::zbar_symbol_next(symbol)) {
        // The length is passed, so data with NUL bytes is kept whole.
        texts.emplace_back(zbar::zbar_symbol_get_data(symbol), zbar::zbar_symbol_get_data_length(symbol));
    }
    return texts;
}
