/*
 * Draws each value from the test source when one is installed. Otherwise it uses OpenSSL's
 * RAND_bytes, falling back to std::random_device if that call fails. The test source sits behind a
 * mutex; setSourceForTesting swaps it in, and the returned guard swaps the earlier one back.
 */
#include "Foundation/Random.h"

#include <openssl/rand.h>

#include <mutex>
#include <random>

namespace kit {

namespace {

struct TestingSource {
    std::mutex mutex;
    std::function<std::uint32_t()> source;
};

TestingSource& testingSource()
{
    static TestingSource testing;
    return testing;
}

std::uint32_t systemRandom()
{
    std::uint32_t value = 0;
    if (RAND_bytes(reinterpret_cast<unsigned char*>(&value), sizeof value) == 1)
        return value;
    // OpenSSL fails only without an entropy source; the kernel's is then the
    // best there is.
    std::random_device device;
    return device();
}

}

std::uint32_t Random::next()
{
    // The source is copied under the lock and called outside it, so a source may call next itself
    // without deadlock.
    std::function<std::uint32_t()> source;
    {
        TestingSource& testing = testingSource();
        std::lock_guard lock(testing.mutex);
        source = testing.source;
    }
    return source ? source() : systemRandom();
}

Random::SourceGuard Random::setSourceForTesting(std::function<std::uint32_t()> source)
{
    TestingSource& testing = testingSource();
    std::lock_guard lock(testing.mutex);
    // After the swap, `source` holds the previous one, which the guard keeps. Guards restore in
    // reverse order of installation, since each puts back what it replaced.
    std::swap(testing.source, source);
    return SourceGuard(std::move(source));
}

Random::SourceGuard::SourceGuard(std::function<std::uint32_t()> previous)
    : previous_(std::move(previous))
{
}

Random::SourceGuard::~SourceGuard()
{
    TestingSource& testing = testingSource();
    std::lock_guard lock(testing.mutex);
    testing.source = std::move(previous_);
}

}
