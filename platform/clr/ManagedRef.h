#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace platform::clr {

// What keeps managed objects alive for ManagedRef: the runtime's GC handles (Mono's collector
// moves objects, so a raw object pointer must never be kept), or the fake's handle table.
class ReferenceOwner {
public:
    virtual std::uint32_t Duplicate(std::uint32_t r_handle) = 0;
    // A handle to the same object that does not keep it alive: the collector clears it once
    // nothing else does. Released like any other.
    virtual std::uint32_t DuplicateWeak(std::uint32_t r_handle) = 0;
    virtual void Release(std::uint32_t r_handle) noexcept = 0;
    virtual bool SameObject(std::uint32_t r_a, std::uint32_t r_b) const = 0;
    virtual std::int32_t IdentityHash(std::uint32_t r_handle) const = 0;

protected:
    ~ReferenceOwner() = default;
};

// A strong reference to one managed object, held through a GC handle. Copies take a handle of
// their own; the handle is freed with the last copy's destruction, from any thread. Equality and
// hashing follow the object's identity (the handle's target), not the handle.
//
// Weak() gives a reference that does not keep the object alive, for a host object that the
// managed object itself owns (a strong one would be a cycle the collector cannot see through).
// Its copies are weak too. It reads like a strong one while the object lives, which its holder
// must make sure of: once the object is gone it stands for no object.
class ManagedRef {
public:
    ManagedRef() noexcept = default;
    // Adopts r_handle, which r_owner gave out.
    ManagedRef(ReferenceOwner& r_owner, std::uint32_t r_handle) noexcept : m_owner(&r_owner), m_handle(r_handle) {}
    ManagedRef(const ManagedRef& r_other);
    ManagedRef(ManagedRef&& r_other) noexcept;
    ManagedRef& operator=(const ManagedRef& r_other);
    ManagedRef& operator=(ManagedRef&& r_other) noexcept;
    ~ManagedRef() { Reset(); }

    void Reset() noexcept;
    bool IsNull() const noexcept { return m_owner == nullptr; }
    ManagedRef Weak() const;
    bool IsWeak() const noexcept { return m_weak; }
    explicit operator bool() const noexcept { return m_owner != nullptr; }

    // The runtime's identity hash of the object (stable while the object lives); 0 for a null ref.
    std::int32_t IdentityHash() const;

    ReferenceOwner* Owner() const noexcept { return m_owner; }
    std::uint32_t GcHandle() const noexcept { return m_handle; }

    friend bool operator==(const ManagedRef& r_a, const ManagedRef& r_b);

private:
    ReferenceOwner* m_owner = nullptr;
    std::uint32_t m_handle = 0;
    bool m_weak = false;
};

}  // namespace platform::clr

template <>
struct std::hash<platform::clr::ManagedRef> {
    std::size_t operator()(const platform::clr::ManagedRef& r_ref) const {
        return static_cast<std::size_t>(static_cast<std::uint32_t>(r_ref.IdentityHash()));
    }
};
