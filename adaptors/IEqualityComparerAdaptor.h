#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scripthost/AdaptorBinding.h"
#include "scripthost/clrtypes/IEqualityComparer.h"
#include "scripthost/types/TypeWords.h"

namespace IL {

// The cross-binding adaptor for equality comparers of interpreted instances: Equals(x, y) and
// GetHashCode(obj) run the interpreted two- and one-parameter members (plain or explicit; never
// the instance's own Equals(object) or GetHashCode()), false and 0 where the class lacks them.
class IEqualityComparerAdaptor final : public AdaptorBindingOf<IEqualityComparerAdaptor> {
public:
    class Adaptor : public AdaptorObject, public System::Generic::IEqualityComparer<platform::clr::Value> {
    public:
        Adaptor() = default;
        Adaptor(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance) {
            OnInitialize(r_appdomain, std::move(r_instance));
        }
        void OnInitialize(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance);
        bool Equals(const platform::clr::Value& r_x, const platform::clr::Value& r_y) override;
        int GetHashCode(const platform::clr::Value& r_obj) override;

    private:
        platform::clr::MethodHandle m_methodEquals;
        platform::clr::MethodHandle m_methodGetHashCode;
    };

    static std::string Name() { return "IL.IEqualityComparerAdaptor"; }
    std::optional<HostType> BaseCLRType() const override {
        return HostType::Named(HostType::Generic("System.Collections.Generic.IEqualityComparer`1",
                                                 {words::InterpretedInstance::Managed()}));
    }
    std::vector<HostType> BaseCLRTypes() const override { return {}; }
};

}  // namespace IL
