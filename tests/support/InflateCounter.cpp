#include "InflateCounter.h"

#include <dlfcn.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace {

thread_local bool counting = false;
thread_local std::uint64_t inflated = 0;

using Inflate = int (*)(z_streamp, int);

// zlib's own inflate, the next one after this program's in the order the
// dynamic linker looks.
Inflate zlibInflate()
{
    static const auto found = reinterpret_cast<Inflate>(dlsym(RTLD_NEXT, "inflate"));
    // Called from C, where no exception may pass.
    if (!found) {
        std::fputs("zlib's inflate is not loaded\n", stderr);
        std::abort();
    }
    return found;
}

}

// Every caller of inflate in the program, the shared libraries included,
// reaches this one first.
extern "C" int inflate(z_streamp stream, int flush)
{
    const uLong before = stream->total_out;
    const int status = zlibInflate()(stream, flush);
    if (counting) {
        inflated += stream->total_out - before;
    }
    return status;
}

InflateCounter::InflateCounter()
{
    if (counting) {
        throw std::logic_error("one inflate counter at a time on a thread");
    }
    counting = true;
    inflated = 0;
}

InflateCounter::~InflateCounter()
{
    counting = false;
}

std::uint64_t InflateCounter::inflatedBytes() const
{
    return inflated;
}
