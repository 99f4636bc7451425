/*
 * Lets host code use an interpreted list as a typed list of Item. The work is split: the adaptor
 * keeps the handles for the indexer, IndexOf, Insert and RemoveAt and calls them itself, while
 * m_calls serves the shared collection members and is given a fresh AdaptorMethods on each call.
 * In the members coded here, items cross the boundary through AdaptorElement<T>, boxed on the way
 * in and converted back to Item on the way out.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "adaptors/GenericCollectionCalls.h"
#include "scripthost/AdaptorBinding.h"
#include "scripthost/clrtypes/IListT.h"

namespace IL {

// The cross-binding adaptor for lists of T, one per element type T (a type word): the collection
// members of GenericCollectionCalls plus the indexer, IndexOf, Insert and RemoveAt, unchecked in
// the same way (a missing IndexOf, or indexer get of a value T, is a null-reference error; the
// indexer's result must be a T).
template <class T>
class IListTAdapter final : public AdaptorBindingOf<IListTAdapter<T>> {
public:
    using E = AdaptorElement<T>;
    using Item = typename E::Type;

    class Adaptor : public AdaptorObject, public System::Generic::IListT<Item> {
    public:
        // Leaves the object unbound: OnInitialize must run before any list member, since they all
        // go through Methods(), which dereferences m_appdomain.
        Adaptor() = default;
        Adaptor(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance) {
            OnInitialize(r_appdomain, std::move(r_instance));
        }
        void OnInitialize(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance) {
            m_appdomain = &r_appdomain;
            m_instance = std::move(r_instance);
            const AdaptorMethods methods(r_appdomain, m_instance);
            // The lookups of m_calls are spread over three calls in this method, and all three are
            // needed before the collection members below can be served.
            m_calls.LookUpCount(methods);
            m_getItem = methods.Search("get_Item", 1);
            m_setItem = methods.Search("set_Item", 2);
            m_indexOf = methods.Search("IndexOf", 1);
            m_insert = methods.Search("Insert", 2);
            m_removeAt = methods.Search("RemoveAt", 1);
            m_calls.LookUpEditing(methods);
            m_calls.LookUpEnumerators(methods);
        }

        Item GetItem(int r_index) override {
            const platform::clr::Value args[] = {platform::clr::Value(static_cast<std::int32_t>(r_index))};
            // Call gives a runtime Value, which E::FromResult turns into an Item; the non-generic
            // list adaptor has no such step and hands its Value straight on.
            return E::FromResult(*m_appdomain, Methods().Call(m_getItem, args));
        }
        void SetItem(int r_index, const Item& r_item) override {
            // Arguments match the interpreted parameters by position, so the index comes first:
            // SetItem(2, x) sends 2 and then the boxed x.
            const platform::clr::Value args[] = {platform::clr::Value(static_cast<std::int32_t>(r_index)),
                                                 E::Box(r_item)};
            Methods().Call(m_setItem, args);
        }
        int IndexOf(const Item& r_item) override {
            const platform::clr::Value args[] = {E::Box(r_item)};
            return Methods().template CallValue<std::int32_t>(m_indexOf, args);
        }
        void Insert(int r_index, const Item& r_item) override {
            const platform::clr::Value args[] = {platform::clr::Value(static_cast<std::int32_t>(r_index)),
                                                 E::Box(r_item)};
            Methods().Call(m_insert, args);
        }
        void RemoveAt(int r_index) override {
            const platform::clr::Value args[] = {platform::clr::Value(static_cast<std::int32_t>(r_index))};
            Methods().Call(m_removeAt, args);
        }
        int Count() override { return m_calls.Count(Methods()); }
        bool IsReadOnly() override { return m_calls.IsReadOnly(Methods()); }
        void Add(const Item& r_item) override { m_calls.Add(Methods(), r_item); }
        void Clear() override { m_calls.Clear(Methods()); }
        bool Contains(const Item& r_item) override { return m_calls.Contains(Methods(), r_item); }
        void CopyTo(std::vector<Item>& r_array, int r_index) override { m_calls.CopyTo(Methods(), r_array, r_index); }
        bool Remove(const Item& r_item) override { return m_calls.Remove(Methods(), r_item); }
        std::shared_ptr<System::IEnumerator> GetEnumerator() override { return m_calls.GetEnumerator(Methods()); }
        // Named apart from GetEnumerator because C++ cannot overload two functions that differ
        // only in their return type.
        std::shared_ptr<System::Generic::IEnumeratorT<Item>> GetEnumeratorT() override {
            return m_calls.GetEnumeratorT(Methods());
        }

    private:
        // Built anew for each call from the bound domain and instance, so binding another instance
        // through OnInitialize takes effect at the next call.
        AdaptorMethods Methods() const { return AdaptorMethods(*m_appdomain, m_instance); }

        GenericCollectionCalls<T> m_calls;
        platform::clr::MethodHandle m_getItem;
        platform::clr::MethodHandle m_setItem;
        platform::clr::MethodHandle m_indexOf;
        platform::clr::MethodHandle m_insert;
        platform::clr::MethodHandle m_removeAt;
    };

    // The managed name of T is part of the result, so adaptors for different element types can be
    // told apart.
    static std::string Name() { return HostType::Generic("IL.IListTAdapter`1", {T::Managed()}); }
    std::optional<HostType> BaseCLRType() const override { return std::nullopt; }
    std::vector<HostType> BaseCLRTypes() const override {
        return {HostType::Named(HostType::Generic("System.Collections.Generic.IList`1", {T::Managed()}))};
    }
};

}  // namespace IL
