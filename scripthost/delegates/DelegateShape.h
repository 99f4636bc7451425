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

inline const DelegateInvoker& Expect(const std::shared_ptr<const DelegateInvoker>& r_act,
                                     const DelegateSignature& r_shape) {
    if (!r_act) throw platform::clr::ManagedThrow::NullReference("no delegate for " + r_shape.Text());
    if (!(r_act->signature() == r_shape))
        throw platform::clr::ManagedThrow::InvalidCast(r_act->signature().Text() + " is no " + r_shape.Text());
    return *r_act;
}

}  // namespace detail

template <class... Ws>
struct Action {
    using Callable = std::function<void(typename Ws::Cpp...)>;

    static DelegateSignature Signature() { return DelegateSignature::Action({DelegateSignature::Of<Ws>()...}); }

    static Callable Over(std::shared_ptr<const DelegateInvoker> r_act) {
        return [act = std::move(r_act)](typename Ws::Cpp... r_args) {
            const DelegateInvoker& invoker = detail::Expect(act, Signature());
            std::array<platform::clr::Value, sizeof...(Ws)> args{Crossing<typename Ws::Cpp>::In(std::move(r_args))...};
            invoker.Invoke(args);
        };
    }
};

template <class R, class... Ws>
struct Func {
    using Callable = std::function<typename R::Cpp(typename Ws::Cpp...)>;

    static DelegateSignature Signature() {
        return DelegateSignature::Function({DelegateSignature::Of<Ws>()...}, DelegateSignature::Of<R>());
    }

    static Callable Over(std::shared_ptr<const DelegateInvoker> r_act) {
        return [act = std::move(r_act)](typename Ws::Cpp... r_args) -> typename R::Cpp {
            const DelegateInvoker& invoker = detail::Expect(act, Signature());
            std::array<platform::clr::Value, sizeof...(Ws)> args{Crossing<typename Ws::Cpp>::In(std::move(r_args))...};
            return Crossing<typename R::Cpp>::Out(invoker.Invoke(args));
        };
    }
};

}  // namespace IL
