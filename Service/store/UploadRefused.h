#pragma once

// Thrown inside a write when an upload may not be stored after all (a cap
// is reached), so that the write's transaction rolls back whatever the
// upload had written before; the modules answer with the refusal's code
// (see Handlers).

#include "base/Refusal.h"

#include <stdexcept>

namespace service {

class UploadRefused : public std::runtime_error {
public:
    explicit UploadRefused(Refusal refusal);

    Refusal refusal() const { return m_refusal; }

private:
    Refusal m_refusal;
};

}
