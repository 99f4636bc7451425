#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "scripthost/ScriptException.h"
#include "scripthost/clrtypes/IListT.h"

namespace System::Generic {

// The class library's base collection of T as host code sees it: a list whose every edit goes
// through four overridable steps (ClearItems, InsertItem, RemoveItem, SetItem), so a subclass sees
// each change; the base steps edit the backing list. Indices are checked before a step runs.
template <class T>
class CollectionT : public IListT<T> {
public:
    int Count() override { return static_cast<int>(m_items.size()); }
    bool IsReadOnly() override { return false; }
    T GetItem(int r_index) override {
        CheckIndex(r_index, m_items.size());
        return m_items[static_cast<std::size_t>(r_index)];
    }
    void SetItem(int r_index, const T& r_item) override {
        CheckIndex(r_index, m_items.size());
        SetItemStep(r_index, r_item);
    }
    void Add(const T& r_item) override { InsertItem(Count(), r_item); }
    void Clear() override { ClearItems(); }
    bool Contains(const T& r_item) override { return IndexOf(r_item) >= 0; }
    int IndexOf(const T& r_item) override {
        auto found = std::find(m_items.begin(), m_items.end(), r_item);
        return found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
    }
    void Insert(int r_index, const T& r_item) override {
        CheckIndex(r_index, m_items.size() + 1);
        InsertItem(r_index, r_item);
    }
    bool Remove(const T& r_item) override {
        const int index = IndexOf(r_item);
        if (index < 0) return false;
        RemoveItem(index);
        return true;
    }
    void RemoveAt(int r_index) override {
        CheckIndex(r_index, m_items.size());
        RemoveItem(r_index);
    }
    void CopyTo(std::vector<T>& r_array, int r_index) override {
        if (r_index < 0 || static_cast<std::size_t>(r_index) + m_items.size() > r_array.size())
            throw IL::ScriptException("System.ArgumentException", "Destination array is not long enough.");
        std::copy(m_items.begin(), m_items.end(), r_array.begin() + r_index);
    }
    std::shared_ptr<IEnumeratorT<T>> GetEnumeratorT() override { return std::make_shared<Enumerator>(m_items); }
    std::shared_ptr<System::IEnumerator> GetEnumerator() override { return GetEnumeratorT(); }

    // The backing list.
    const std::vector<T>& Items() const { return m_items; }

protected:
    virtual void ClearItems() { m_items.clear(); }
    virtual void InsertItem(int r_index, const T& r_item) { m_items.insert(m_items.begin() + r_index, r_item); }
    virtual void RemoveItem(int r_index) { m_items.erase(m_items.begin() + r_index); }
    virtual void SetItemStep(int r_index, const T& r_item) { m_items[static_cast<std::size_t>(r_index)] = r_item; }

    // The base steps themselves, for an override that carries on with the base behaviour.
    void BaseClearItems() { CollectionT::ClearItems(); }
    void BaseInsertItem(int r_index, const T& r_item) { CollectionT::InsertItem(r_index, r_item); }
    void BaseRemoveItem(int r_index) { CollectionT::RemoveItem(r_index); }
    void BaseSetItem(int r_index, const T& r_item) { CollectionT::SetItemStep(r_index, r_item); }

private:
    // Walks a copy taken when enumeration starts.
    class Enumerator final : public IEnumeratorT<T> {
    public:
        explicit Enumerator(std::vector<T> r_items) : m_items(std::move(r_items)) {}
        T CurrentT() override {
            if (m_next == 0 || m_next > m_items.size()) return T{};
            return m_items[m_next - 1];
        }
        platform::clr::Value Current() override { return platform::clr::Value(CurrentT()); }
        bool MoveNext() override {
            if (m_next <= m_items.size()) ++m_next;
            return m_next <= m_items.size();
        }
        void Reset() override { m_next = 0; }
        void Dispose() override {}

    private:
        std::vector<T> m_items;
        std::size_t m_next = 0;
    };

    static void CheckIndex(int r_index, std::size_t r_limit) {
        if (r_index < 0 || static_cast<std::size_t>(r_index) >= r_limit)
            throw IL::ScriptException("System.ArgumentOutOfRangeException",
                                      "Index was out of range: " + std::to_string(r_index));
    }

    std::vector<T> m_items;
};

}  // namespace System::Generic
