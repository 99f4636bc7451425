#include "scripthost/LoadRegistrations.h"

#include "scripthost/adaptors/ClrCrossBinding.h"
#include "scripthost/delegates/DelegateConvertor.h"
#include "scripthost/delegates/DelegateRegister.h"

namespace IL {

void RegisterCrossBindingAdaptors(platform::clr::Domain& r_domain) {
    ClrCrossBinding binding;
    try {
        binding.Start(r_domain);
    } catch (...) {
        binding.Dispose();
        throw;
    }
    binding.Dispose();
}

void RegisterDelegateSignatures(platform::clr::Domain& r_domain) {
    ScriptBindings::DelegateRegister::Initialize(r_domain);
}

void RegisterDelegateConvertors(platform::clr::Domain& r_domain) {
    ScriptBindings::DelegateConvertor::Initialize(r_domain);
}

}  // namespace IL
