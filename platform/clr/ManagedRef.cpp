#include "platform/clr/ManagedRef.h"

#include <utility>

namespace platform::clr {

ManagedRef::ManagedRef(const ManagedRef& r_other)
    : m_owner(r_other.m_owner),
      m_handle(m_owner == nullptr ? 0
               : r_other.m_weak   ? m_owner->DuplicateWeak(r_other.m_handle)
                                  : m_owner->Duplicate(r_other.m_handle)),
      m_weak(r_other.m_weak) {}

ManagedRef::ManagedRef(ManagedRef&& r_other) noexcept
    : m_owner(std::exchange(r_other.m_owner, nullptr)),
      m_handle(std::exchange(r_other.m_handle, 0)),
      m_weak(std::exchange(r_other.m_weak, false)) {}

ManagedRef ManagedRef::Weak() const {
    ManagedRef weak;
    if (m_owner == nullptr) return weak;
    weak.m_owner = m_owner;
    weak.m_handle = m_owner->DuplicateWeak(m_handle);
    weak.m_weak = true;
    return weak;
}

ManagedRef& ManagedRef::operator=(const ManagedRef& r_other) {
    if (this != &r_other) *this = ManagedRef(r_other);
    return *this;
}

ManagedRef& ManagedRef::operator=(ManagedRef&& r_other) noexcept {
    if (this != &r_other) {
        Reset();
        m_owner = std::exchange(r_other.m_owner, nullptr);
        m_handle = std::exchange(r_other.m_handle, 0);
        m_weak = std::exchange(r_other.m_weak, false);
    }
    return *this;
}

void ManagedRef::Reset() noexcept {
    if (m_owner != nullptr) m_owner->Release(m_handle);
    m_owner = nullptr;
    m_handle = 0;
    m_weak = false;
}

std::int32_t ManagedRef::IdentityHash() const { return m_owner != nullptr ? m_owner->IdentityHash(m_handle) : 0; }

bool operator==(const ManagedRef& r_a, const ManagedRef& r_b) {
    if (r_a.m_owner == nullptr || r_b.m_owner == nullptr) return r_a.m_owner == r_b.m_owner;
    return r_a.m_owner == r_b.m_owner && r_a.m_owner->SameObject(r_a.m_handle, r_b.m_handle);
}

}  // namespace platform::clr
