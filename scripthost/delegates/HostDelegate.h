#pragma once

#include <optional>
#include <string>
#include <typeindex>
#include <utility>

#include "scripthost/delegates/DelegateSignature.h"

namespace IL {

// A host delegate type other than the generic action and function types: a named callable type
// of its own, so that two types of the same shape (the engine's no-argument action and the
// thread start routine) stay apart. Tag names it (Tag::Name(), its managed full name) and gives
// the shape (Tag::Shape, a DelegateShape.h shape) of the generic delegate it is built over.
template <class Tag>
class HostDelegate {
public:
    using Shape = typename Tag::Shape;
    using Callable = typename Shape::Callable;

    HostDelegate() = default;
    explicit HostDelegate(Callable r_callable) : m_callable(std::move(r_callable)) {}

    template <class... Args>
    decltype(auto) operator()(Args&&... r_args) const {
        return m_callable(std::forward<Args>(r_args)...);
    }
    explicit operator bool() const { return static_cast<bool>(m_callable); }
    // For host code whose slot takes a plain callable (a thread, a pool work item).
    const Callable& callable() const { return m_callable; }

private:
    Callable m_callable;
};

// A host delegate type as the delegate registry keys it: its managed name, its shape (none for a
// type that is no delegate type) and its C++ type.
struct HostDelegateType {
    std::string name;
    std::optional<DelegateSignature> shape;
    std::optional<std::type_index> native;

    template <class Tag>
    static HostDelegateType Of() {
        return {Tag::Name(), Tag::Shape::Signature(), std::type_index(typeid(HostDelegate<Tag>))};
    }
};

}  // namespace IL
