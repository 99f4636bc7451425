#pragma once

#include <cstddef>
#include <functional>

namespace platform::clr {

// An opaque, copyable name for something the runtime owns for the whole process (an assembly, a
// type, a method). Handles stay valid until the process ends; only the domain that gave one out
// can look inside it. A default-made handle is "none".
template <class Tag>
class Handle {
public:
    constexpr Handle() noexcept = default;
    constexpr explicit Handle(const void* r_raw) noexcept : m_raw(r_raw) {}

    constexpr const void* Raw() const noexcept { return m_raw; }
    constexpr explicit operator bool() const noexcept { return m_raw != nullptr; }
    friend constexpr bool operator==(Handle, Handle) noexcept = default;

private:
    const void* m_raw = nullptr;
};

using AssemblyHandle = Handle<struct AssemblyTag>;
using TypeHandle = Handle<struct TypeTag>;
using MethodHandle = Handle<struct MethodTag>;

}  // namespace platform::clr

template <class Tag>
struct std::hash<platform::clr::Handle<Tag>> {
    std::size_t operator()(platform::clr::Handle<Tag> r_handle) const noexcept {
        return std::hash<const void*>()(r_handle.Raw());
    }
};
