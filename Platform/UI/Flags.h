#pragma once

#include <type_traits>

// Bitwise operators for the enum class sets of the UI module (autoresizing
// masks, control events and states, animation options). An enum opts in by
// specialising IsFlagSet; the operators then combine its values without
// casts, and hasFlag() asks whether a set holds every bit of a flag.
namespace kit {

template <class E>
struct IsFlagSet : std::false_type {};

template <class E>
concept FlagSet = std::is_enum_v<E> && IsFlagSet<E>::value;

template <FlagSet E>
constexpr E operator|(E a, E b)
{
    using U = std::underlying_type_t<E>;
    return static_cast<E>(static_cast<U>(a) | static_cast<U>(b));
}

template <FlagSet E>
constexpr E operator&(E a, E b)
{
    using U = std::underlying_type_t<E>;
    return static_cast<E>(static_cast<U>(a) & static_cast<U>(b));
}

template <FlagSet E>
constexpr E operator~(E a)
{
    using U = std::underlying_type_t<E>;
    return static_cast<E>(~static_cast<U>(a));
}

template <FlagSet E>
constexpr E& operator|=(E& a, E b)
{
    return a = a | b;
}

template <FlagSet E>
constexpr E& operator&=(E& a, E b)
{
    return a = a & b;
}

// True when `set` holds every bit of `flag` (and `flag` is not empty).
template <FlagSet E>
constexpr bool hasFlag(E set, E flag)
{
    using U = std::underlying_type_t<E>;
    return static_cast<U>(flag) != 0 && (static_cast<U>(set) & static_cast<U>(flag)) == static_cast<U>(flag);
}

// True when `set` holds no bit at all.
template <FlagSet E>
constexpr bool isEmpty(E set)
{
    return static_cast<std::underlying_type_t<E>>(set) == 0;
}

}
