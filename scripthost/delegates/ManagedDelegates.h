#pragma once

#include <any>
#include <memory>
#include <utility>

#include "platform/clr/Domain.h"
#include "scripthost/ScriptRegistries.h"
#include "scripthost/delegates/DelegateInvoker.h"
#include "scripthost/delegates/DelegateShape.h"
#include "scripthost/delegates/HostDelegate.h"

// The factories that turn interpreted code into host callables, in the shapes of DelegateShape.h
// and the host delegate types of HostDelegateTypes.h. Callables may be stored and called from any
// thread; each call runs the interpreted code on the calling thread.
namespace IL {

// A managed delegate that managed code made, as the callable of Shape. A delegate of another
// shape is taken without complaint and fails with System.InvalidCastException on every call.
template <class Shape>
typename Shape::Callable WrapDelegate(platform::clr::Domain& r_domain, platform::clr::ManagedRef r_delegate) {
    return Shape::Over(DelegateInvoker::OfDelegate(r_domain, std::move(r_delegate), Shape::Signature()));
}

// The generic delegate of Shape over an interpreted method (on r_target for an instance method),
// as the domain makes it: only for a registered signature or the no-argument action (else
// System.NotSupportedException) and a method of that signature (else System.ArgumentException).
template <class Shape>
platform::clr::Outcome<std::shared_ptr<const DelegateInvoker>> MakeGenericDelegate(platform::clr::Domain& r_domain,
                                                                                   platform::clr::MethodHandle r_method,
                                                                                   platform::clr::Value r_target = {}) {
    DelegateSignature signature = Shape::Signature();
    if (!ScriptRegistries::Of(r_domain).delegates().Accepts(signature))
        return platform::clr::ManagedError{
            "System.NotSupportedException", "no delegate signature registered for " + signature.Text(), {}, {}};
    return DelegateInvoker::OfMethod(r_domain, r_method, std::move(r_target), std::move(signature));
}

template <class Shape>
platform::clr::Outcome<typename Shape::Callable> MakeDelegate(platform::clr::Domain& r_domain,
                                                              platform::clr::MethodHandle r_method,
                                                              platform::clr::Value r_target = {}) {
    auto act = MakeGenericDelegate<Shape>(r_domain, r_method, std::move(r_target));
    if (!act) return act.error();
    return Shape::Over(std::move(act).value());
}

// A generic delegate as a host delegate of type Tag, through the convertor registered for Tag
// (System.NotSupportedException, thrown, when there is none). Each conversion makes a new host
// delegate.
template <class Tag>
HostDelegate<Tag> ConvertDelegate(platform::clr::Domain& r_domain, std::shared_ptr<const DelegateInvoker> r_act) {
    std::any converted = ScriptRegistries::Of(r_domain).delegates().Convert(Tag::Name(), std::move(r_act));
    return std::any_cast<HostDelegate<Tag>>(std::move(converted));
}

// A managed delegate as a host delegate of type Tag, taken as the generic delegate of Tag's shape.
template <class Tag>
HostDelegate<Tag> ConvertDelegate(platform::clr::Domain& r_domain, platform::clr::ManagedRef r_delegate) {
    return ConvertDelegate<Tag>(r_domain,
                                DelegateInvoker::OfDelegate(r_domain, std::move(r_delegate), Tag::Shape::Signature()));
}

// An interpreted method as a host delegate of type Tag: the generic delegate of Tag's shape
// (which needs its signature registered), then its convertor.
template <class Tag>
platform::clr::Outcome<HostDelegate<Tag>> MakeHostDelegate(platform::clr::Domain& r_domain,
                                                           platform::clr::MethodHandle r_method,
                                                           platform::clr::Value r_target = {}) {
    auto act = MakeGenericDelegate<typename Tag::Shape>(r_domain, r_method, std::move(r_target));
    if (!act) return act.error();
    if (!ScriptRegistries::Of(r_domain).delegates().HasConvertor(Tag::Name()))
        return platform::clr::ManagedError{
            "System.NotSupportedException", "no delegate convertor for " + Tag::Name(), {}, {}};
    return ConvertDelegate<Tag>(r_domain, std::move(act).value());
}

}  // namespace IL
