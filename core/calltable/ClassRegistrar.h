#pragma once

#include <concepts>
#include <cstddef>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>

#include "core/calltable/ClassRegistry.h"
#include "core/calltable/HostClass.h"
#include "core/calltable/Parameter.h"
#include "core/calltable/Value.h"
#include "core/util/Exception.h"
#include "core/util/NullReferenceException.h"

namespace core {

namespace detail {

template <class F>
struct Signature : Signature<decltype(&F::operator())> {};
template <class R, class... A>
struct Signature<R (*)(A...)> {
    using Result = R;
    using Arguments = std::tuple<A...>;
};
template <class R, class... A>
struct Signature<R (*)(A...) noexcept> : Signature<R (*)(A...)> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...)> : Signature<R (*)(A...)> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) const> : Signature<R (*)(A...)> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) noexcept> : Signature<R (*)(A...)> {};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) const noexcept> : Signature<R (*)(A...)> {};

void CheckArgumentCount(std::size_t r_given, std::size_t r_expected);

// Converts the arguments in order (so the first bad one is the one reported), then calls.
template <class Call, class... A, std::size_t... I>
Value Apply(Call& r_call, std::span<const Value> r_args, std::tuple<A...>*, std::index_sequence<I...>) {
    CheckArgumentCount(r_args.size(), sizeof...(A));
    std::tuple<decltype(ConvertArgument<A>(std::declval<const Value&>()))...> converted{
        ConvertArgument<A>(r_args[I])...};
    using Result = decltype(std::apply(r_call, std::move(converted)));
    if constexpr (std::is_void_v<Result>) {
        std::apply(r_call, std::move(converted));
        return Value();
    } else {
        return Value(std::apply(r_call, std::move(converted)));
    }
}

}  // namespace detail

// Builds the registry entry of host class T and adds it, usually from a static data member of T
// (whose initialiser may name T's private operations):
//
//   const core::HostClass& X::s_class = core::ClassRegistrar<X>("GAME.X")
//       .Constructor()
//       .Static("Cache", core::Access::NonPublic, &X::Cache)
//       .Method("Run", core::Access::Public, &X::Run)
//       .Register();
//
// Operations take and return values that Value converts (Parameter.h).
template <class T>
class ClassRegistrar {
public:
    explicit ClassRegistrar(std::string r_fullName, Access r_access = Access::Public)
        : m_class(std::move(r_fullName), std::type_index(typeid(T)), r_access) {}

    // Registers T's parameterless constructor; instances are boxed as std::shared_ptr<T>.
    ClassRegistrar& Constructor() {
        static_assert(std::default_initializable<T>, "Constructor() registers a parameterless constructor");
        m_class.m_create = [] { return Value(std::make_shared<T>()); };
        return *this;
    }

    // Names T's registered base class, through which inherited instance operations are found.
    template <class Base>
    ClassRegistrar& Derives() {
        static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>);
        m_class.m_baseType = std::type_index(typeid(Base));
        m_class.m_upcast = Upcast<Base>;
        m_class.m_conversions.insert(m_class.m_conversions.begin(),
                                     HostClass::Conversion{std::type_index(typeid(Base)), Upcast<Base>});
        return *this;
    }

    // Names an interface (or any further base) that instances of T can be seen as.
    template <class Interface>
    ClassRegistrar& Implements() {
        static_assert(std::is_base_of_v<Interface, T> && !std::is_same_v<Interface, T>);
        m_class.m_conversions.push_back(HostClass::Conversion{std::type_index(typeid(Interface)), Upcast<Interface>});
        return *this;
    }

    // A static operation: a function pointer or any callable.
    template <class F>
    ClassRegistrar& Static(std::string r_name, Access r_access, F r_function) {
        using Arguments = typename detail::Signature<F>::Arguments;
        HostClass::Invoker invoke = [function = std::move(r_function)](const Value&, std::span<const Value> r_args) {
            return detail::Apply(function, r_args, static_cast<Arguments*>(nullptr),
                                 std::make_index_sequence<std::tuple_size_v<Arguments>>());
        };
        m_class.AddMethod(HostClass::Method{std::move(r_name), r_access, true, std::move(invoke)});
        return *this;
    }

    // An instance operation: a pointer to a member function of T (or of a base of T). The target
    // must be an object boxed as std::shared_ptr<T>.
    template <class M>
    ClassRegistrar& Method(std::string r_name, Access r_access, M r_member) {
        static_assert(std::is_member_function_pointer_v<M>, "Method() takes a pointer to a member function");
        using Arguments = typename detail::Signature<M>::Arguments;
        HostClass::Invoker invoke = [r_member](const Value& r_target, std::span<const Value> r_args) {
            std::shared_ptr<T> self = r_target.Cast<T>();
            if (!self) throw NullReferenceException("Non-static method requires a target.");
            auto call = [&](auto&&... r_converted) {
                return std::invoke(r_member, *self, std::forward<decltype(r_converted)>(r_converted)...);
            };
            return detail::Apply(call, r_args, static_cast<Arguments*>(nullptr),
                                 std::make_index_sequence<std::tuple_size_v<Arguments>>());
        };
        m_class.AddMethod(HostClass::Method{std::move(r_name), r_access, false, std::move(invoke)});
        return *this;
    }

    const HostClass& Register(ClassRegistry& r_registry = ClassRegistry::Global()) {
        return r_registry.Add(std::move(m_class));
    }

private:
    template <class Base>
    static Value Upcast(const Value& r_self) {
        return Value(std::static_pointer_cast<Base>(r_self.Cast<T>()));
    }

    HostClass m_class;
};

}  // namespace core
