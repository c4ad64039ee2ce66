/*
 * Inflates a zlib stream through a 32 KiB window only to count its output, stopping as soon as the
 * count passes the bound. The window is overwritten on every step, so memory stays fixed whatever
 * the stream holds.
 */
#include "store/BoundedInflate.h"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace service {

namespace {

constexpr std::size_t kWindowBytes = 32 * 1024;

}

InflatedStream BoundedInflate::measure(std::string_view input, std::size_t most)
{
    z_stream stream {};
    // If zlib cannot start, the default result is returned: Broken, 0 bytes.
    if (inflateInit(&stream) != Z_OK)
        return {};
    std::array<Bytef, kWindowBytes> window {};
    InflatedStream measured;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(input.data()));
    stream.avail_in = static_cast<uInt>(input.size());
    for (;;) {
        // Never room for more than one byte past the bound.
        const auto room = std::min(window.size(), most + 1 - measured.bytes);
        stream.next_out = window.data();
        stream.avail_out = static_cast<uInt>(room);
        const int status = inflate(&stream, Z_NO_FLUSH);
        // Counts only what this step wrote into the window.
        measured.bytes += room - stream.avail_out;
        if (measured.bytes > most) {
            measured.end = InflatedStream::End::BeyondBound;
            break;
        }
        if (status == Z_STREAM_END) {
            measured.end = InflatedStream::End::Whole;
            break;
        }
        // A broken stream, or one cut before its end.
        if (status != Z_OK)
            break;
    }
    // Frees zlib's state on every exit after a successful init.
    inflateEnd(&stream);
    return measured;
}

}
