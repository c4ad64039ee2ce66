#pragma once

// A zlib stream inflated only to learn what it holds, and never further
// than a given number of bytes: the walk of a PNG's chunks measures with it
// what a compressed colour profile would cost libpng before libpng reads a
// byte of it, and a stream that holds more than its bound is given up at
// the bound, its rest left uninflated. What it inflates to goes through a
// small window and is dropped.

#include <cstddef>
#include <string_view>

namespace service {

struct InflatedStream {
    enum class End {
        // The stream ended, its checksum right, within the bound.
        Whole,
        // It inflated past the bound; `bytes` is one past it.
        BeyondBound,
        // Not a zlib stream, broken, or cut before its end.
        Broken,
    };

    End end = End::Broken;
    // What it inflated to, up to where the measure stopped.
    std::size_t bytes = 0;
};

class BoundedInflate {
public:
    // `most` must be below the largest std::size_t.
    static InflatedStream measure(std::string_view stream, std::size_t most);
};

}
