#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// The tile matrix of a scratch card: which parts of the card have been
// touched. max.x tiles across and max.y down, one byte each (0 untouched,
// 1 touched), tile (x, y) at x + y × max.x. A tile outside the matrix reads
// as touched and ignores writes, so a walk that strays past the edge never
// counts or corrupts anything.
class Scratch {
public:
    struct Max {
        std::uint32_t x = 0;
        std::uint32_t y = 0;
    };

    static constexpr std::int8_t kUntouched = 0;
    static constexpr std::int8_t kTouched = 1;

    static std::shared_ptr<Scratch> createWithMaxXMaxY(std::uint32_t maxX, std::uint32_t maxY);
    static std::shared_ptr<Scratch> createWithMax(Max max);

    Max max() const { return max_; }

    std::int8_t valueForCoordinates(std::uint32_t x, std::uint32_t y) const;
    void setValueForCoordinates(std::int8_t value, std::uint32_t x, std::uint32_t y);
    void fillWithValue(std::int8_t value);

private:
    struct Token {
        explicit Token() = default;
    };

public:
    Scratch(Token, Max max);

private:
    // Computed in 64 bits, so that no coordinate wraps back into the matrix.
    std::uint64_t indexOf(std::uint32_t x, std::uint32_t y) const;

    Max max_;
    std::vector<std::int8_t> data_;
};
