/*
 * Serves host calls on a non-generic list by running the members of the interpreted class.
 * OnInitialize resolves one handle per member by name and parameter count; each later call wraps
 * the domain and instance in a temporary AdaptorMethods and runs the matching handle. Members
 * returning bool or int convert the result through CallValue, while CopyTo and GetEnumerator go
 * through helpers of their own. No list contents are kept here, so each call works on the
 * interpreted list as it is at that moment.
 */
#include "adaptors/IListAdapter.h"

#include "adaptors/AdaptorElement.h"
#include "adaptors/AdaptorMethods.h"
#include "adaptors/NonGenericEnumerator.h"

namespace IL {

using platform::clr::Value;

void IListAdapter::Adaptor::OnInitialize(platform::clr::Domain& r_appdomain, platform::clr::ManagedRef r_instance) {
    m_appdomain = &r_appdomain;
    m_instance = std::move(r_instance);
    const AdaptorMethods methods(r_appdomain, m_instance);
    m_methodIsFiexdSize = methods.Search("get_IsFixedSize", 0);
    m_methodIsReadOnly = methods.Search("get_IsReadOnly", 0);
    m_methodCount = methods.Search("get_Count", 0);
    m_IsSynchronized = methods.Search("get_IsSynchronized", 0);
    m_SyncRoot = methods.Search("get_SyncRoot", 0);
    // Properties are found by their accessor methods: the indexer's getter takes the index alone
    // and its setter the index and the value, hence the counts 1 and 2.
    m_getItem = methods.Search("get_Item", 1);
    m_setItem = methods.Search("set_Item", 2);
    m_add = methods.Search("Add", 1);
    m_clear = methods.Search("Clear", 0);
    m_contains = methods.Search("Contains", 1);
    m_indexOf = methods.Search("IndexOf", 1);
    m_insert = methods.Search("Insert", 2);
    m_remove = methods.Search("Remove", 1);
    m_removeAt = methods.Search("RemoveAt", 1);
    m_copyTo = methods.Search("CopyTo", 2);
    // The explicit name is spelled out in full because a class that also implements IEnumerable<T>
    // can have a second GetEnumerator without parameters, and this member needs the non-generic
    // one.
    m_methodGetEnumerator = methods.ExactOr("GetEnumerator", "System.Collections.IEnumerable.GetEnumerator", 0);
}

bool IListAdapter::Adaptor::IsFixedSize() {
    return AdaptorMethods(*m_appdomain, m_instance).CallValue<bool>(m_methodIsFiexdSize);
}
bool IListAdapter::Adaptor::IsReadOnly() {
    return AdaptorMethods(*m_appdomain, m_instance).CallValue<bool>(m_methodIsReadOnly);
}
int IListAdapter::Adaptor::Count() {
    return AdaptorMethods(*m_appdomain, m_instance).CallValue<std::int32_t>(m_methodCount);
}
bool IListAdapter::Adaptor::IsSynchronized() {
    return AdaptorMethods(*m_appdomain, m_instance).CallValue<bool>(m_IsSynchronized);
}
Value IListAdapter::Adaptor::SyncRoot() { return AdaptorMethods(*m_appdomain, m_instance).Call(m_SyncRoot); }

Value IListAdapter::Adaptor::GetItem(int r_index) {
    // The index goes through as given: -1 or a position past the end reaches get_Item unchanged,
    // and the interpreted class decides what to do with it.
    const Value args[] = {Value(static_cast<std::int32_t>(r_index))};
    return AdaptorMethods(*m_appdomain, m_instance).Call(m_getItem, args);
}
void IListAdapter::Adaptor::SetItem(int r_index, const Value& r_value) {
    const Value args[] = {Value(static_cast<std::int32_t>(r_index)), r_value};
    AdaptorMethods(*m_appdomain, m_instance).Call(m_setItem, args);
}
int IListAdapter::Adaptor::Add(const Value& r_value) {
    const Value args[] = {r_value};
    return AdaptorMethods(*m_appdomain, m_instance).CallValue<std::int32_t>(m_add, args);
}
void IListAdapter::Adaptor::Clear() { AdaptorMethods(*m_appdomain, m_instance).Call(m_clear); }
bool IListAdapter::Adaptor::Contains(const Value& r_value) {
    const Value args[] = {r_value};
    return AdaptorMethods(*m_appdomain, m_instance).CallValue<bool>(m_contains, args);
}
int IListAdapter::Adaptor::IndexOf(const Value& r_value) {
    const Value args[] = {r_value};
    return AdaptorMethods(*m_appdomain, m_instance).CallValue<std::int32_t>(m_indexOf, args);
}
void IListAdapter::Adaptor::Insert(int r_index, const Value& r_value) {
    const Value args[] = {Value(static_cast<std::int32_t>(r_index)), r_value};
    AdaptorMethods(*m_appdomain, m_instance).Call(m_insert, args);
}
void IListAdapter::Adaptor::Remove(const Value& r_value) {
    const Value args[] = {r_value};
    AdaptorMethods(*m_appdomain, m_instance).Call(m_remove, args);
}
void IListAdapter::Adaptor::RemoveAt(int r_index) {
    const Value args[] = {Value(static_cast<std::int32_t>(r_index))};
    AdaptorMethods(*m_appdomain, m_instance).Call(m_removeAt, args);
}
void IListAdapter::Adaptor::CopyTo(std::vector<Value>& r_array, int r_index) {
    // Elements are handled as plain objects, since a non-generic list has no element type to
    // convert to.
    AdaptorMethods(*m_appdomain, m_instance).CopyTo<AdaptorElement<words::Object>>(m_copyTo, r_array, r_index);
}
std::shared_ptr<System::IEnumerator> IListAdapter::Adaptor::GetEnumerator() {
    return NonGenericEnumerator::Of(AdaptorMethods(*m_appdomain, m_instance), m_methodGetEnumerator);
}

}  // namespace IL
