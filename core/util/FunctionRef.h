#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace core {

// A non-owning reference to a callable, for visitors handed down a call: no allocation, no copy of
// the callable. The callable must outlive every call through the reference.
template <class Signature>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> && std::is_invocable_r_v<R, F&, Args...>)
        FunctionRef(F&& r_callable)  // NOLINT: implicit, like a function parameter
        : m_object(const_cast<void*>(static_cast<const void*>(std::addressof(r_callable)))),
          m_call([](void* r_object, Args... r_args) -> R {
              return (*static_cast<std::remove_reference_t<F>*>(r_object))(std::forward<Args>(r_args)...);
          }) {}

    R operator()(Args... r_args) const { return m_call(m_object, std::forward<Args>(r_args)...); }

private:
    void* m_object;
    R (*m_call)(void*, Args...);
};

}  // namespace core
