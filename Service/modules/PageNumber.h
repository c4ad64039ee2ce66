#pragma once

// The page a paged list's request asks for, read the same way by every
// module: "PageNum" counts from 1; a missing or mistyped number is
// MissingParameter and a number below 1 PageOutOfRange. Any larger number
// is a page: one past the list's end is read as an empty page (or refused
// by a list that refuses pages past its end), never wrapped round.

#include "http/ErrorCode.h"
#include "http/Params.h"

#include <cstdint>
#include <variant>

namespace service {

class PageNumber {
public:
    static std::variant<std::int64_t, ErrorCode> read(const Params& params);
};

}
