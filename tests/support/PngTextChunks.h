#pragma once

#include <cstddef>
#include <string>

// PNG pictures carrying what a decoder reads beside the pixels, made with
// zlib: text chunks, compressed (zTXt, iTXt) or not (tEXt), each inflating
// to a run of zeros of the given length, and a colour profile (iCCP). Each
// is put right after the picture's header chunk, as image editors place
// them; the pixels stay those of the picture given. A text chunk bomb is
// many compressed chunks of megabytes each: a few KiB apiece on the wire.

enum class PngTextKind { Plain, Compressed, International };

std::string pngWithTexts(const std::string& png, PngTextKind kind, std::size_t count, std::size_t inflatedBytes);
std::string pngWithProfile(const std::string& png, std::size_t inflatedBytes);
