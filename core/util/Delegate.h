#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace core {

// A callable with an identity, so that a list of callbacks can remove "the same" callback again:
// - a free function equals the same function (made implicitly or through FromFunction);
// - Bind(object, &Class::Method) equals another Bind of the same object and method;
// - any other callable (a lambda) equals only copies of the Delegate made from it.
// An empty Delegate is "none".
template <class Signature>
class Delegate;

template <class R, class... Args>
class Delegate<R(Args...)> {
public:
    Delegate() = default;
    Delegate(std::nullptr_t) {}

    // A plain function (or a pointer to one) has the function's identity, however the Delegate is
    // made from it; a null function pointer gives none.
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Delegate> && std::is_invocable_r_v<R, F&, Args...>)
        Delegate(F&& r_callable) {  // NOLINT: implicit on purpose, like a delegate conversion
        using D = std::decay_t<F>;
        if constexpr (std::is_pointer_v<D> && std::is_function_v<std::remove_pointer_t<D>>) {
            const D function = r_callable;
            if (function == nullptr) return;
            m_call = std::make_shared<const std::function<R(Args...)>>(function);
            m_target = reinterpret_cast<const void*>(function);
            m_kind = Kind::Function;
        } else {
            m_call = std::make_shared<const std::function<R(Args...)>>(std::forward<F>(r_callable));
            m_target = m_call.get();
        }
    }

    static Delegate FromFunction(R (*r_function)(Args...)) { return Delegate(r_function); }

    template <class C>
    static Delegate Bind(C* r_object, R (C::*r_method)(Args...)) {
        Delegate d;
        d.m_call = std::make_shared<const std::function<R(Args...)>>(
            [r_object, r_method](Args... r_args) -> R { return (r_object->*r_method)(std::forward<Args>(r_args)...); });
        d.m_target = r_object;
        d.m_kind = Kind::Method;
        static_assert(sizeof(r_method) <= sizeof(d.m_method));
        std::memcpy(d.m_method, &r_method, sizeof(r_method));
        return d;
    }

    R operator()(Args... r_args) const { return (*m_call)(std::forward<Args>(r_args)...); }
    explicit operator bool() const { return m_call != nullptr; }

    friend bool operator==(const Delegate& r_a, const Delegate& r_b) {
        if (!r_a.m_call || !r_b.m_call) return !r_a.m_call && !r_b.m_call;
        return r_a.m_kind == r_b.m_kind && r_a.m_target == r_b.m_target &&
               std::memcmp(r_a.m_method, r_b.m_method, sizeof(r_a.m_method)) == 0;
    }

private:
    enum class Kind : std::uint8_t { Callable, Function, Method };
    std::shared_ptr<const std::function<R(Args...)>> m_call;
    const void* m_target = nullptr;
    Kind m_kind = Kind::Callable;
    unsigned char m_method[2 * sizeof(void*)] = {};
};

using Action = Delegate<void()>;

}  // namespace core
