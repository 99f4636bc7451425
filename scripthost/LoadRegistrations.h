#pragma once

namespace platform::clr {
class Domain;
}

namespace IL {

// What loading the update assembly registers with the interpreter domain, in this order, before
// the generated call bindings: the cross-binding adaptors, the delegate signatures, the delegate
// convertors. Each runs once per load, on the main thread.
void RegisterCrossBindingAdaptors(platform::clr::Domain& r_domain);
void RegisterDelegateSignatures(platform::clr::Domain& r_domain);
void RegisterDelegateConvertors(platform::clr::Domain& r_domain);

// What RegisterCrossBindingAdaptors runs to register the adaptors' fixed list; the adaptors
// install it when the program starts. Without one no adaptor is registered.
using CrossBindingStart = void (*)(platform::clr::Domain& r_domain);
void SetCrossBindingStart(CrossBindingStart r_start);

}  // namespace IL
