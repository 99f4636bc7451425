#pragma once

#include <optional>
#include <string>
#include <vector>

#include "adaptors/GenericCollectionCalls.h"
#include "scripthost/AdaptorBinding.h"
#include "scripthost/clrtypes/ICollectionT.h"

namespace IL {

// The cross-binding adaptor for editable collections of T, one per element type T (a type word);
// see GenericCollectionCalls for what its members do.
template <class T>
class ICollectionTAdapter final : public AdaptorBindingOf<ICollectionTAdapter<T>> {
public:
    using Item = typename AdaptorElement<T>::Type;

    class Adaptor : public AdaptorObject, public System::Generic::ICollectionT<Item> {
    public:
        Adaptor() = default;
        Adaptor(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance) {
            OnInitialize(r_appdomain, std::move(r_instance));
        }
        void OnInitialize(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance) {
            m_appdomain = &r_appdomain;
            m_instance = std::move(r_instance);
            const AdaptorMethods methods(r_appdomain, m_instance);
            m_calls.LookUpCount(methods);
            m_calls.LookUpEditing(methods);
            m_calls.LookUpEnumerators(methods);
        }

        int Count() override { return m_calls.Count(Methods()); }
        bool IsReadOnly() override { return m_calls.IsReadOnly(Methods()); }
        void Add(const Item& r_item) override { m_calls.Add(Methods(), r_item); }
        void Clear() override { m_calls.Clear(Methods()); }
        bool Contains(const Item& r_item) override { return m_calls.Contains(Methods(), r_item); }
        void CopyTo(std::vector<Item>& r_array, int r_index) override { m_calls.CopyTo(Methods(), r_array, r_index); }
        bool Remove(const Item& r_item) override { return m_calls.Remove(Methods(), r_item); }
        std::shared_ptr<System::IEnumerator> GetEnumerator() override { return m_calls.GetEnumerator(Methods()); }
        std::shared_ptr<System::Generic::IEnumeratorT<Item>> GetEnumeratorT() override {
            return m_calls.GetEnumeratorT(Methods());
        }

    private:
        AdaptorMethods Methods() const { return AdaptorMethods(*m_appdomain, m_instance); }
        GenericCollectionCalls<T> m_calls;
    };

    static std::string Name() { return HostType::Generic("IL.ICollectionTAdapter`1", {T::Managed()}); }
    std::optional<HostType> BaseCLRType() const override { return std::nullopt; }
    std::vector<HostType> BaseCLRTypes() const override {
        return {HostType::Named(HostType::Generic("System.Collections.Generic.ICollection`1", {T::Managed()}))};
    }
};

}  // namespace IL
