#pragma once

#include <optional>
#include <string>
#include <vector>

#include "adaptors/AdaptorElement.h"
#include "adaptors/AdaptorMethods.h"
#include "scripthost/AdaptorBinding.h"
#include "scripthost/clrtypes/IEquatableT.h"

namespace IL {

// The cross-binding adaptor for equality with another T, one per element type T (a type word):
// Equals(T) runs the interpreted one (the typed overload before Equals(object)); a class without
// one gives a null-reference error.
template <class T>
class IEquatableTAdapter final : public AdaptorBindingOf<IEquatableTAdapter<T>> {
public:
    using E = AdaptorElement<T>;
    using Item = typename E::Type;

    class Adaptor : public AdaptorObject, public System::Generic::IEquatableT<Item> {
    public:
        Adaptor() = default;
        Adaptor(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance) {
            OnInitialize(r_appdomain, std::move(r_instance));
        }
        void OnInitialize(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance) {
            m_appdomain = &r_appdomain;
            m_instance = std::move(r_instance);
            m_methodEquals = AdaptorMethods(r_appdomain, m_instance).SearchPreferring("Equals", 1, "System.Object");
        }
        bool Equals(const Item& r_other) override {
            const platform::clr::Value args[] = {E::Box(r_other)};
            return AdaptorMethods(*m_appdomain, m_instance).CallValue<bool>(m_methodEquals, args);
        }

    private:
        platform::clr::MethodHandle m_methodEquals;
    };

    static std::string Name() { return HostType::Generic("IL.IEquatableTAdapter`1", {T::Managed()}); }
    std::optional<HostType> BaseCLRType() const override { return std::nullopt; }
    std::vector<HostType> BaseCLRTypes() const override {
        return {HostType::Named(HostType::Generic("System.IEquatable`1", {T::Managed()}))};
    }
};

}  // namespace IL
