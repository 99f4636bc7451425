#pragma once

#include <optional>
#include <string>
#include <vector>

#include "scripthost/AdaptorBinding.h"
#include "scripthost/clrtypes/IComparable.h"

namespace IL {

// The cross-binding adaptor for the non-generic ordering interface: CompareTo runs the
// interpreted CompareTo (plain or explicit). A class without one gives a null-reference error.
class IComparableAdapter final : public AdaptorBindingOf<IComparableAdapter> {
public:
    class Adaptor : public AdaptorObject, public System::IComparable {
    public:
        Adaptor() = default;
        Adaptor(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance) {
            OnInitialize(r_appdomain, std::move(r_instance));
        }
        void OnInitialize(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance);
        int CompareTo(const platform::clr::Value& r_obj) override;

    private:
        platform::clr::MethodHandle m_methodCompareTo;
    };

    static std::string Name() { return "IL.IComparableAdapter"; }
    std::optional<HostType> BaseCLRType() const override { return std::nullopt; }
    std::vector<HostType> BaseCLRTypes() const override { return {HostType::Named("System.IComparable")}; }
};

}  // namespace IL
