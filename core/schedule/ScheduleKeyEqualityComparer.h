#pragma once

#include <cstddef>

#include "core/schedule/ScheduleKey.h"

namespace VORODE::SCHEDULE {

// Two keys are equal when their owners are the same object (two missing owners included) and
// their tags are the same text, compared ordinally. The tagged map holds keys by pointer, so the
// comparer takes pointers as well as keys.
struct ScheduleKeyEqualityComparer {
    static bool Equals(const ScheduleKey& r_a, const ScheduleKey& r_b) {
        return r_a.hash() == r_b.hash() && r_a.Equals(r_b.owner(), r_b.tag());
    }
    static std::size_t Hash(const ScheduleKey& r_key) { return r_key.hash(); }

    static bool Equals(const ScheduleKey* r_a, const ScheduleKey* r_b) { return Equals(*r_a, *r_b); }
    static std::size_t Hash(const ScheduleKey* r_key) { return r_key->hash(); }
};

}  // namespace VORODE::SCHEDULE
