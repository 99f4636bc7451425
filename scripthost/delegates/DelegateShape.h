#pragma once

#include <array>
#include <functional>
#include <memory>
#include <utility>

#include "platform/clr/ManagedThrow.h"
#include "scripthost/delegates/Crossing.h"
#include "scripthost/delegates/DelegateInvoker.h"
#include "scripthost/delegates/DelegateSignature.h"

namespace IL {

// Delegate shapes written in type words (scripthost/types/TypeWords.h): Action<A, B> is the
// method delegate action(A, B), Func<R, A, B> the function delegate function(A, B → R). Each gives
// its registry signature and the C++ callable host code holds (Callable), built over a generic
// delegate by Over.
//
// Over checks nothing when it builds; each call checks that the generic delegate is there
// (else System.NullReferenceException) and is of this shape (else System.InvalidCastException),
// then passes the arguments unchanged and in order and returns the result unchanged.
namespace detail {

// Whether r_act can be called as r_shape. Worked out once, when the callable is built: the
// generic delegate and its signature never change, so the answer cannot either.
inline bool Fits(const std::shared_ptr<const DelegateInvoker>& r_act, const DelegateSignature& r_shape) {
    return r_act && r_act->signature() == r_shape;
}

// The failure of a call that does not fit; the texts are built only here.
[[noreturn]] inline void Refuse(const std::shared_ptr<const DelegateInvoker>& r_act, const DelegateSignature& r_shape) {
    if (!r_act) throw platform::clr::ManagedThrow::NullReference("no delegate for " + r_shape.Text());
    throw platform::clr::ManagedThrow::InvalidCast(r_act->signature().Text() + " is no " + r_shape.Text());
}

}  // namespace detail

template <class... Ws>
struct Action {
    using Callable = std::function<void(typename Ws::Cpp...)>;

    // Built once: callables compare against it and registries copy it.
    static const DelegateSignature& Signature() {
        static const DelegateSignature signature = DelegateSignature::Action({DelegateSignature::Of<Ws>()...});
        return signature;
    }

    static Callable Over(std::shared_ptr<const DelegateInvoker> r_act) {
        bool fits = detail::Fits(r_act, Signature());
        return [act = std::move(r_act), fits](typename Ws::Cpp... r_args) {
            if (!fits) detail::Refuse(act, Signature());
            std::array<platform::clr::Value, sizeof...(Ws)> args{Crossing<typename Ws::Cpp>::In(std::move(r_args))...};
            act->Invoke(args);
        };
    }
};

template <class R, class... Ws>
struct Func {
    using Callable = std::function<typename R::Cpp(typename Ws::Cpp...)>;

    static const DelegateSignature& Signature() {
        static const DelegateSignature signature =
            DelegateSignature::Function({DelegateSignature::Of<Ws>()...}, DelegateSignature::Of<R>());
        return signature;
    }

    static Callable Over(std::shared_ptr<const DelegateInvoker> r_act) {
        bool fits = detail::Fits(r_act, Signature());
        return [act = std::move(r_act), fits](typename Ws::Cpp... r_args) -> typename R::Cpp {
            if (!fits) detail::Refuse(act, Signature());
            std::array<platform::clr::Value, sizeof...(Ws)> args{Crossing<typename Ws::Cpp>::In(std::move(r_args))...};
            return Crossing<typename R::Cpp>::Out(act->Invoke(args));
        };
    }
};

}  // namespace IL
