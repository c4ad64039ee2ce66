#pragma once

#include <cstdint>
#include <functional>

// Random 32-bit values for the platform and the application (tokens,
// identifiers), from OpenSSL's cryptographic generator. A test makes them
// predictable by installing its own source for the guard's lifetime:
//
//   auto fixed = kit::Random::setSourceForTesting([] { return 42u; });
//
// Safe to call from any thread.
namespace kit {

class Random {
public:
    static std::uint32_t next();

    // Restores the source that was in place before it, when destroyed.
    class SourceGuard {
    public:
        ~SourceGuard();
        SourceGuard(const SourceGuard&) = delete;
        SourceGuard& operator=(const SourceGuard&) = delete;

    private:
        friend class Random;
        explicit SourceGuard(std::function<std::uint32_t()> previous);
        std::function<std::uint32_t()> previous_;
    };

    [[nodiscard]] static SourceGuard setSourceForTesting(std::function<std::uint32_t()> source);
};

}
