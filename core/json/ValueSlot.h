#pragma once

#include <cstddef>

#include "core/json/TypeModel.h"

namespace JsonTree {

// Storage for one value of a model, constructed and destroyed with it.
class ValueSlot {
public:
    explicit ValueSlot(const TypeModel& r_type);
    ~ValueSlot();
    ValueSlot(const ValueSlot&) = delete;
    ValueSlot& operator=(const ValueSlot&) = delete;

    void* Get() { return m_slot; }
    const TypeModel& Type() const { return m_type; }

private:
    const TypeModel& m_type;
    void* m_slot;
    alignas(std::max_align_t) std::byte m_inline[128];
};

}  // namespace JsonTree
