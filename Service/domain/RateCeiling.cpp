#include "domain/RateCeiling.h"

namespace service {

bool RateCeiling::take(std::int64_t now, std::size_t ceiling)
{
    std::lock_guard lock(m_mutex);
    if (now != m_second) {
        m_second = now;
        m_taken = 0;
    }
    if (m_taken >= ceiling)
        return false;
    ++m_taken;
    return true;
}

}
