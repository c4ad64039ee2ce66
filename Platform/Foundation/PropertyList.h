#pragma once

#include "Foundation/Value.h"

#include <optional>
#include <string>
#include <string_view>

// Converts between Values and the bytes of a property-list file, through
// libplist. Files are written in the binary format: it keeps every double
// exactly and every text byte for byte, where the XML format would round
// reals and cannot carry control characters. Both formats are read.
//
// A property list has no null: JSON null inside a dictionary removes that
// entry and inside a list is dropped (withoutNulls), so what is kept and what
// is read back after a restart are the same. For the same reason integers
// are kept as 64-bit signed numbers (larger ones clamped), and texts and keys
// as well-formed UTF-8 (an ill-formed sequence reads as U+FFFD) that ends at
// its first NUL character, as libplist's texts do.
// Dates and keyed-archive ids, which nothing here writes, are skipped when a
// file carries them.
namespace kit {

class PropertyList {
public:
    // The binary property list of a dictionary Value.
    static std::string encode(const Value& dictionary);

    // The dictionary in `bytes`; nothing when they are not a property list
    // whose root is a dictionary, or nest deeper than kMaxDepth (`error`
    // says which).
    static std::optional<Value> decode(std::string_view bytes, std::string* error = nullptr);

    // `value` as a property list can hold it: nested nulls removed, nothing
    // for a null or nothing at the top, and containers nested deeper than
    // kMaxDepth dropped (a file holding them could not be read back).
    static Value withoutNulls(const Value& value);

    // Levels of containers within one value of the root dictionary.
    static constexpr int kMaxDepth = 256;
};

}
