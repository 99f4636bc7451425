#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scripthost/AdaptorBinding.h"
#include "scripthost/clrtypes/IDisposable.h"

namespace IL {

// The cross-binding adaptor for the disposal interface: Dispose runs the interpreted Dispose
// (plain or explicit), and nothing where the class has none.
class IDisposableAdaptor final : public AdaptorBindingOf<IDisposableAdaptor> {
public:
    class Adaptor : public AdaptorObject, public System::IDisposable {
    public:
        Adaptor(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance);
        void Dispose() override;

    private:
        platform::clr::MethodHandle m_methodDispose;
    };

    static std::string Name() { return "IL.IDisposableAdaptor"; }
    std::optional<HostType> BaseCLRType() const override { return HostType::Named("System.IDisposable"); }
    std::vector<HostType> BaseCLRTypes() const override { return {}; }
};

}  // namespace IL
