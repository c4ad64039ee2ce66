#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// PNG pictures whose data (the zlib stream of their IDAT chunks) is written
// here with zlib, in any layout the format allows, and then bent: zeros
// inflating after the rows the header declares, the rows cut short, the
// stream left without its end or with a wrong checksum, bytes after its
// end, the data spread over many chunks. Zeros
// after the rows are written as one compressed run repeated, so a picture
// carrying gigabytes of them (the data bomb: 4 GiB in about 4 MiB) is made
// in a moment. The rows are a pattern of bytes, a palette picture comes
// with a palette of 256 colours, and what the rows decode to is left to
// the decoders under test.

struct PngLayout {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    int bitDepth = 8;
    // 0 grey, 2 RGB, 3 palette, 4 grey and alpha, 6 RGBA.
    int colourType = 2;
    bool interlaced = false;
};

struct PngDataShape {
    // Zeros the stream inflates to after the rows.
    std::uint64_t trailingZeros = 0;
    // Bytes of the rows left out at their end.
    std::size_t rowBytesMissing = 0;
    // Whether the stream ends (its last block and its checksum).
    bool ended = true;
    // Whether an ended stream's checksum is the one of what it inflates to.
    bool checksumRight = true;
    // Bytes in the data after the stream's end.
    std::size_t bytesAfterEnd = 0;
    // The data in IDAT chunks of at most this many bytes; 0 keeps one.
    std::size_t chunkBytes = 0;
};

// What the layout's rows inflate to, every pass of an interlaced picture
// counted: a filter byte and the packed samples of each row.
std::uint64_t pngRowBytes(const PngLayout& layout);
// The most a decoder that inflates the rows one at a time inflates of the
// layout's data: its rows and one more of the widest.
std::uint64_t pngRowBytesAndOneMore(const PngLayout& layout);
std::string pngWithData(const PngLayout& layout, const PngDataShape& shape = {});
// One chunk as the format writes it: length, type, data and checksum.
std::string pngChunk(const std::string& type, const std::string& data);

// A decoder that inflates a picture's data a row at a time, and no further
// than one row past its last: the data streams it must refuse (the data
// bombs, anything after the rows, the rows cut short, a stream without its
// end or with a wrong checksum) and those it must take.
struct PngDataCase {
    const char* name;
    PngLayout layout;
    PngDataShape shape;
    bool accepted;
};
std::vector<PngDataCase> pngDataCases();
