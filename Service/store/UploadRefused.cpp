#include "store/UploadRefused.h"

namespace service {

UploadRefused::UploadRefused(ErrorCode code)
    : std::runtime_error("upload refused")
    , m_code(code)
{
}

}
