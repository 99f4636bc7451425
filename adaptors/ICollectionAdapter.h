#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "scripthost/AdaptorBinding.h"
#include "scripthost/clrtypes/ICollection.h"

namespace IL {

// The cross-binding adaptor for non-generic collections. Every member runs the interpreted one
// (plain or explicit, with its parameter count) and nothing is checked beforehand: where the
// class lacks Count or IsSynchronized host code gets a null-reference error, SyncRoot and
// GetEnumerator answer none, and CopyTo leaves the array as it was.
class ICollectionAdapter final : public AdaptorBindingOf<ICollectionAdapter> {
public:
    class Adaptor : public AdaptorObject, public System::ICollection {
    public:
        Adaptor() = default;
        Adaptor(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance) {
            OnInitialize(r_appdomain, std::move(r_instance));
        }
        void OnInitialize(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance);

        int Count() override;
        bool IsSynchronized() override;
        platform::clr::Value SyncRoot() override;
        void CopyTo(std::vector<platform::clr::Value>& r_array, int r_index) override;
        std::shared_ptr<System::IEnumerator> GetEnumerator() override;

    private:
        platform::clr::MethodHandle m_methodCount;
        platform::clr::MethodHandle m_IsSynchronized;
        platform::clr::MethodHandle m_SyncRoot;
        platform::clr::MethodHandle m_CopyTo;
        platform::clr::MethodHandle m_methodGetEnumerator;
    };

    static std::string Name() { return "IL.ICollectionAdapter"; }
    std::optional<HostType> BaseCLRType() const override { return std::nullopt; }
    std::vector<HostType> BaseCLRTypes() const override { return {HostType::Named("System.Collections.ICollection")}; }
};

}  // namespace IL
