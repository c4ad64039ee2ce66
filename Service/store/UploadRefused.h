#pragma once

// Thrown inside a write when an upload may not be stored after all (a cap
// is reached), so that the write's transaction rolls back whatever the
// upload had written before; the dispatcher answers with its code.

#include "http/ErrorCode.h"

#include <stdexcept>

namespace service {

class UploadRefused : public std::runtime_error {
public:
    explicit UploadRefused(ErrorCode code);

    ErrorCode code() const { return m_code; }

private:
    ErrorCode m_code;
};

}
