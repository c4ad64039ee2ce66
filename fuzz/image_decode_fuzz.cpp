// Pictures arrive from the network (remote images) and from the photo
// library: decoding any bytes must give a picture or nothing, never a crash.
#include "Graphics/Image.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    auto image = kit::Image::decode(std::span<const std::uint8_t>(data, size), 2.0, 1 << 20);
    if (image) {
        auto scaled = image->scaledTo(kit::Size{8, 8});
        (void)scaled;
    }
    return 0;
}
