#pragma once

#include "Foundation/Value.h"

#include <optional>
#include <string>

// How the task models read a text field of a reply dictionary. The service
// sends texts, but now and then a number where a text belongs (an id, a
// figure); the model keeps what a label would show for it. A missing key,
// JSON null and a container give nothing, so that a caller never shows
// "<null>" or a JSON text by accident. Stateless; any thread may call it.
class ReplyText {
public:
    // A text as it is; a number or a truth value as its "%@" digits; nothing
    // for anything else.
    static std::optional<std::string> read(const kit::Value& value);
};
