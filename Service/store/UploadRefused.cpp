/*
 * Wraps a Refusal in a runtime_error with a fixed message.
 */
#include "store/UploadRefused.h"

namespace service {

UploadRefused::UploadRefused(Refusal refusal)
    : std::runtime_error("upload refused")
    , m_refusal(refusal)
{
}

}
