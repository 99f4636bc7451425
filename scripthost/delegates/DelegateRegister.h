#pragma once

namespace platform::clr {
class Domain;
}

namespace ScriptBindings {

// The fixed list of delegate signatures: every shape in which the update assembly's methods can
// become host delegates of the generic action and function types. 105 registrations of 104
// distinct signatures (one comparison shape is registered twice; the first one serves). Runs
// once per assembly load, after the cross-binding adaptors and before the convertors.
class DelegateRegister {
public:
    static void Initialize(platform::clr::Domain& r_appdomain);
};

}  // namespace ScriptBindings
