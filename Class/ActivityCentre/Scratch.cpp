/*
 * Keeps the touched or untouched state of a scratch card's tiles in one flat byte vector, row
 * after row. It is built only through the two factories, which fill every tile with kUntouched.
 * After that, reads and writes go through indexOf, and both are bounds-checked against the whole
 * vector.
 */
#include "ActivityCentre/Scratch.h"

#include <algorithm>

std::shared_ptr<Scratch> Scratch::createWithMaxXMaxY(std::uint32_t maxX, std::uint32_t maxY)
{
    // Token is private, so only these factories can reach the public constructor that make_shared
    // needs.
    return std::make_shared<Scratch>(Token{}, Max{maxX, maxY});
}

std::shared_ptr<Scratch> Scratch::createWithMax(Max max)
{
    return std::make_shared<Scratch>(Token{}, max);
}

Scratch::Scratch(Token, Max max)
    : max_(max)
    , data_(static_cast<std::size_t>(std::uint64_t{max.x} * max.y))
{
    fillWithValue(kUntouched);
}

std::uint64_t Scratch::indexOf(std::uint32_t x, std::uint32_t y) const
{
    // Row-major order: tile (3, 2) in a matrix 15 wide lands at 3 + 2 × 15 = 33.
    return std::uint64_t{x} + std::uint64_t{y} * max_.x;
}

std::int8_t Scratch::valueForCoordinates(std::uint32_t x, std::uint32_t y) const
{
    const std::uint64_t index = indexOf(x, y);
    // The check is on the flat index only, so an empty matrix reads every tile as touched.
    if (index >= data_.size())
        return kTouched;
    return data_[index];
}

void Scratch::setValueForCoordinates(std::int8_t value, std::uint32_t x, std::uint32_t y)
{
    const std::uint64_t index = indexOf(x, y);
    if (index >= data_.size())
        return;
    data_[index] = value;
}

void Scratch::fillWithValue(std::int8_t value)
{
    std::fill(data_.begin(), data_.end(), value);
}
