#pragma once

// What kind of picture a run of bytes is, told by its first bytes rather than
// by the name or type a client wrote beside it.

#include <string_view>

namespace service {

enum class ImageFormat { Unknown, Png, Jpeg };

ImageFormat sniffImageFormat(std::string_view bytes);
const char* imageFormatName(ImageFormat format);

}
