#pragma once

#include <memory>
#include <vector>

#include "adaptors/AdaptorMethods.h"
#include "adaptors/IEnumerableTAdapter.h"

namespace IL {

// The members the generic collection adaptors of T share, looked up once by name with their
// parameter counts, none checked beforehand: where the class lacks a member with a value result
// host code gets a null-reference error, the enumerators answer none and the rest do nothing.
template <class T>
class GenericCollectionCalls {
public:
    using E = AdaptorElement<T>;
    using Item = typename E::Type;
    using Enumerators = IEnumerableTAdapter<T>;

    void LookUpCount(const AdaptorMethods& r_methods) { m_methodCount = r_methods.Search("get_Count", 0); }
    // Count first, then the editing members in the collection interface's order.
    void LookUpEditing(const AdaptorMethods& r_methods) {
        m_copyTo = r_methods.Search("CopyTo", 2);
        m_isReadOnly = r_methods.Search("get_IsReadOnly", 0);
        m_add = r_methods.Search("Add", 1);
        m_clear = r_methods.Search("Clear", 0);
        m_contains = r_methods.Search("Contains", 1);
        m_remove = r_methods.Search("Remove", 1);
    }
    void LookUpEnumerators(const AdaptorMethods& r_methods) {
        m_getEnumerator = Enumerators::NonGenericGetEnumerator(r_methods);
        m_getEnumeratorT = Enumerators::GenericMember(r_methods, "GetEnumerator");
    }

    int Count(const AdaptorMethods& r_methods) const { return r_methods.CallValue<std::int32_t>(m_methodCount); }
    bool IsReadOnly(const AdaptorMethods& r_methods) const { return r_methods.CallValue<bool>(m_isReadOnly); }
    void Add(const AdaptorMethods& r_methods, const Item& r_item) const {
        const platform::clr::Value args[] = {E::Box(r_item)};
        r_methods.Call(m_add, args);
    }
    void Clear(const AdaptorMethods& r_methods) const { r_methods.Call(m_clear); }
    bool Contains(const AdaptorMethods& r_methods, const Item& r_item) const {
        const platform::clr::Value args[] = {E::Box(r_item)};
        return r_methods.CallValue<bool>(m_contains, args);
    }
    void CopyTo(const AdaptorMethods& r_methods, std::vector<Item>& r_array, int r_index) const {
        r_methods.CopyTo<E>(m_copyTo, r_array, r_index);
    }
    bool Remove(const AdaptorMethods& r_methods, const Item& r_item) const {
        const platform::clr::Value args[] = {E::Box(r_item)};
        return r_methods.CallValue<bool>(m_remove, args);
    }
    std::shared_ptr<System::IEnumerator> GetEnumerator(const AdaptorMethods& r_methods) const {
        if (!m_getEnumerator) return nullptr;
        return NonGenericEnumerator::Of(r_methods, m_getEnumerator);
    }
    std::shared_ptr<System::Generic::IEnumeratorT<Item>> GetEnumeratorT(const AdaptorMethods& r_methods) const {
        if (!m_getEnumeratorT) return nullptr;
        return Enumerators::EnumeratorOf(r_methods, m_getEnumeratorT);
    }

private:
    platform::clr::MethodHandle m_methodCount;
    platform::clr::MethodHandle m_copyTo;
    platform::clr::MethodHandle m_isReadOnly;
    platform::clr::MethodHandle m_add;
    platform::clr::MethodHandle m_clear;
    platform::clr::MethodHandle m_contains;
    platform::clr::MethodHandle m_remove;
    platform::clr::MethodHandle m_getEnumerator;
    platform::clr::MethodHandle m_getEnumeratorT;
};

}  // namespace IL
