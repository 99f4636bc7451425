#pragma once

namespace platform::clr {
class Domain;
}

namespace ScriptBindings {

// The convertors from generic delegates to the host's other delegate types: 16 fixed ones, then
// per element type a tween getter and setter (where tweening applies), the engine's one-argument
// action and a comparison: 90 types in all. A converted delegate calls the interpreted method
// with its arguments unchanged and in order, on the thread that invokes it. Runs once per
// assembly load, after the signatures.
class DelegateConvertor {
public:
    static void Initialize(platform::clr::Domain& r_appdomain);

private:
    template <class T>
    static void RegisterDelegateConvertor(platform::clr::Domain& r_appdomain, bool r_has_tween);
};

}  // namespace ScriptBindings
