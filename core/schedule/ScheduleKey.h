#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "core/lifecycle/Disposable.h"

namespace VORODE::SCHEDULE {

// The key of a tagged scheduler entry: the owner, compared by identity (it may be none), and the
// tag. Disposing a key only marks it; it keeps its owner and tag and still compares equal.
class ScheduleKey final : public RURIZODEVU::Disposable {
public:
    ScheduleKey(const void* r_class, std::string_view r_tag);

    bool Equals(const void* r_class, std::string_view r_tag) const { return m_class == r_class && m_tag == r_tag; }
    const void* owner() const { return m_class; }
    const std::string& tag() const { return m_tag; }
    // Worked out once: the tick and every lookup of a tagged request use it.
    std::size_t hash() const { return m_hash; }

private:
    const void* m_class;
    std::string m_tag;
    std::size_t m_hash;
};

}  // namespace VORODE::SCHEDULE
