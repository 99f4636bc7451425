#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "adaptors/AdaptorElement.h"
#include "adaptors/AdaptorMethods.h"
#include "scripthost/AdaptorBinding.h"
#include "scripthost/ClrController.h"
#include "scripthost/clrtypes/CollectionT.h"

namespace IL {

// The cross-binding adaptor for the base collection class of T, one per element type T (a type
// word). Its instance object is a host-side base collection: editing goes through the four steps,
// and a step the interpreted class overrides runs the override alone (the host-side list changes
// only through the base steps); a step it does not override edits the host-side list. Equals and
// GetHashCode run the interpreted overrides, else compare and hash by identity.
template <class T>
class CollectionTAdapter final : public AdaptorBindingOf<CollectionTAdapter<T>> {
public:
    using E = AdaptorElement<T>;
    using Item = typename E::Type;

    class Adaptor : public AdaptorObject, public System::Generic::CollectionT<Item> {
    public:
        Adaptor() = default;
        Adaptor(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance) {
            OnInitialize(r_appdomain, std::move(r_instance));
        }
        void OnInitialize(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance) {
            m_appdomain = &r_appdomain;
            m_instance = std::move(r_instance);
            const AdaptorMethods methods(r_appdomain, m_instance);
            m_methodClearItems = Override(methods, "ClearItems", 0);
            m_methodInsertItem = Override(methods, "InsertItem", 2);
            m_methodRemoveItem = Override(methods, "RemoveItem", 1);
            m_methodSetItem = Override(methods, "SetItem", 2);
            m_methodEquals = Override(methods, "Equals", 1);
            m_methodGetHashCode = Override(methods, "GetHashCode", 0);
        }

        bool Equals(const platform::clr::Value& r_obj) {
            if (!m_methodEquals) {
                const platform::clr::ManagedRef* other = r_obj.TryObject();
                return other != nullptr && *other == m_instance;
            }
            const platform::clr::Value args[] = {r_obj};
            return Methods().template CallValue<bool>(m_methodEquals, args);
        }
        int GetHashCode() {
            if (!m_methodGetHashCode) return m_instance.IdentityHash();
            return Methods().template CallValue<std::int32_t>(m_methodGetHashCode);
        }

    protected:
        void ClearItems() override {
            if (!m_methodClearItems) return System::Generic::CollectionT<Item>::ClearItems();
            Methods().Call(m_methodClearItems);
        }
        void InsertItem(int r_index, const Item& r_item) override {
            if (!m_methodInsertItem) return System::Generic::CollectionT<Item>::InsertItem(r_index, r_item);
            const platform::clr::Value args[] = {platform::clr::Value(static_cast<std::int32_t>(r_index)),
                                                 E::Box(r_item)};
            Methods().Call(m_methodInsertItem, args);
        }
        void RemoveItem(int r_index) override {
            if (!m_methodRemoveItem) return System::Generic::CollectionT<Item>::RemoveItem(r_index);
            const platform::clr::Value args[] = {platform::clr::Value(static_cast<std::int32_t>(r_index))};
            Methods().Call(m_methodRemoveItem, args);
        }
        void SetItemStep(int r_index, const Item& r_item) override {
            if (!m_methodSetItem) return System::Generic::CollectionT<Item>::SetItemStep(r_index, r_item);
            const platform::clr::Value args[] = {platform::clr::Value(static_cast<std::int32_t>(r_index)),
                                                 E::Box(r_item)};
            Methods().Call(m_methodSetItem, args);
        }

    private:
        AdaptorMethods Methods() const { return AdaptorMethods(*m_appdomain, m_instance); }
        // Only the interpreted class's own steps count: the runtime's base class has its own
        // methods of these names, which stand for the base behaviour here.
        static platform::clr::MethodHandle Override(const AdaptorMethods& r_methods, const char* r_name, int r_count) {
            platform::clr::MethodHandle found = r_methods.Search(r_name, r_count);
            if (!found) return {};
            const platform::clr::Domain& domain = r_methods.domain();
            return ClrController::IsInterpreted(domain, domain.Describe(found).declaringType)
                       ? found
                       : platform::clr::MethodHandle{};
        }

        platform::clr::MethodHandle m_methodClearItems;
        platform::clr::MethodHandle m_methodInsertItem;
        platform::clr::MethodHandle m_methodRemoveItem;
        platform::clr::MethodHandle m_methodSetItem;
        platform::clr::MethodHandle m_methodEquals;
        platform::clr::MethodHandle m_methodGetHashCode;
    };

    static std::string Name() { return HostType::Generic("IL.CollectionTAdapter`1", {T::Managed()}); }
    std::optional<HostType> BaseCLRType() const override { return std::nullopt; }
    std::vector<HostType> BaseCLRTypes() const override {
        return {HostType::Named(HostType::Generic("System.Collections.ObjectModel.Collection`1", {T::Managed()}))};
    }
};

}  // namespace IL
