#include "core/schedule/ScheduleKey.h"

#include <cstdint>
#include <functional>

namespace VORODE::SCHEDULE {

ScheduleKey::ScheduleKey(const void* r_class, std::string_view r_tag) : m_class(r_class), m_tag(r_tag) {
    // Both halves take part, so one owner with many tags does not crowd a single bucket.
    std::size_t owner = reinterpret_cast<std::uintptr_t>(r_class) * 0x9E3779B97F4A7C15ull;
    owner ^= owner >> 29;
    m_hash = owner ^ (std::hash<std::string_view>{}(r_tag) + 0x632BE59BD9B4E019ull + (owner << 6) + (owner >> 2));
}

}  // namespace VORODE::SCHEDULE
