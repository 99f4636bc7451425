#include "core/json/ValueSlot.h"

#include <new>

namespace JsonTree {

ValueSlot::ValueSlot(const TypeModel& r_type) : m_type(r_type) {
    const std::size_t size = r_type.SlotSize();
    const std::size_t align = r_type.SlotAlign();
    if (size <= sizeof(m_inline) && align <= alignof(std::max_align_t))
        m_slot = m_inline;
    else
        m_slot = ::operator new(size, std::align_val_t(align));
    try {
        r_type.Construct(m_slot);
    } catch (...) {
        if (m_slot != m_inline) ::operator delete(m_slot, std::align_val_t(align));
        throw;
    }
}

ValueSlot::~ValueSlot() {
    m_type.Destroy(m_slot);
    if (m_slot != m_inline) ::operator delete(m_slot, std::align_val_t(m_type.SlotAlign()));
}

}  // namespace JsonTree
