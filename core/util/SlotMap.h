#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace core {

// A hash map whose enumeration order is that of the .NET dictionary: entries sit in slots in
// insertion order, a removal frees its slot, and the next insertion reuses the most recently freed
// slot first. Orders of callbacks that walk a map follow from this, so they are kept exact.
// Comparer has `static bool Equals(const K&, const K&)` and `static std::size_t Hash(const K&)`.
// Not thread-safe.
template <class K, class V, class Comparer>
class SlotMap {
public:
    std::size_t size() const { return m_count - m_freeCount; }
    bool empty() const { return size() == 0; }

    V* Find(const K& r_key) {
        int index = FindIndex(r_key);
        return index < 0 ? nullptr : &m_entries[static_cast<std::size_t>(index)].value;
    }
    const V* Find(const K& r_key) const { return const_cast<SlotMap*>(this)->Find(r_key); }
    bool Contains(const K& r_key) const { return const_cast<SlotMap*>(this)->FindIndex(r_key) >= 0; }

    // Adds the pair unless the key is there already; false then, and nothing changes.
    bool TryAdd(K r_key, V r_value) {
        if (m_buckets.empty()) Grow(4);
        const std::size_t hash = Comparer::Hash(r_key);
        if (FindIndex(r_key, hash) >= 0) return false;
        int index;
        if (m_freeCount > 0) {
            index = m_freeList;
            m_freeList = m_entries[static_cast<std::size_t>(index)].next;
            --m_freeCount;
        } else {
            if (static_cast<std::size_t>(m_count) == m_entries.size()) Grow(m_entries.size() * 2);
            index = m_count++;
        }
        Entry& entry = m_entries[static_cast<std::size_t>(index)];
        std::size_t bucket = hash & (m_buckets.size() - 1);
        entry.hash = hash;
        entry.next = m_buckets[bucket];
        entry.key = std::move(r_key);
        entry.value = std::move(r_value);
        entry.used = true;
        m_buckets[bucket] = index;
        return true;
    }

    // Sets the value, adding the key when it is missing.
    void Set(K r_key, V r_value) {
        if (V* found = Find(r_key)) {
            *found = std::move(r_value);
            return;
        }
        TryAdd(std::move(r_key), std::move(r_value));
    }

    bool Remove(const K& r_key) {
        if (m_buckets.empty()) return false;
        const std::size_t hash = Comparer::Hash(r_key);
        std::size_t bucket = hash & (m_buckets.size() - 1);
        int previous = -1;
        for (int i = m_buckets[bucket]; i >= 0; previous = i, i = m_entries[static_cast<std::size_t>(i)].next) {
            Entry& entry = m_entries[static_cast<std::size_t>(i)];
            if (entry.hash != hash || !Comparer::Equals(entry.key, r_key)) continue;
            if (previous < 0)
                m_buckets[bucket] = entry.next;
            else
                m_entries[static_cast<std::size_t>(previous)].next = entry.next;
            entry.used = false;
            entry.key = K{};
            entry.value = V{};
            entry.next = m_freeList;
            m_freeList = i;
            ++m_freeCount;
            return true;
        }
        return false;
    }

    void Clear() {
        m_entries.clear();
        m_buckets.clear();
        m_count = 0;
        m_freeCount = 0;
        m_freeList = -1;
    }

    // Calls r_visit(key, value) for every pair in enumeration order. The map must not change
    // meanwhile; walks that change it take a key snapshot first (AppendKeys).
    template <class Visit>
    void ForEach(Visit&& r_visit) {
        for (int i = 0; i < m_count; ++i) {
            Entry& entry = m_entries[static_cast<std::size_t>(i)];
            if (entry.used) r_visit(entry.key, entry.value);
        }
    }
    template <class Visit>
    void ForEach(Visit&& r_visit) const {
        for (int i = 0; i < m_count; ++i) {
            const Entry& entry = m_entries[static_cast<std::size_t>(i)];
            if (entry.used) r_visit(entry.key, entry.value);
        }
    }
    void AppendKeys(std::vector<K>& r_out) const {
        for (int i = 0; i < m_count; ++i) {
            const Entry& entry = m_entries[static_cast<std::size_t>(i)];
            if (entry.used) r_out.push_back(entry.key);
        }
    }

private:
    struct Entry {
        std::size_t hash = 0;
        int next = -1;
        bool used = false;
        K key{};
        V value{};
    };

    int FindIndex(const K& r_key) { return m_buckets.empty() ? -1 : FindIndex(r_key, Comparer::Hash(r_key)); }
    int FindIndex(const K& r_key, std::size_t r_hash) {
        std::size_t bucket = r_hash & (m_buckets.size() - 1);
        for (int i = m_buckets[bucket]; i >= 0; i = m_entries[static_cast<std::size_t>(i)].next) {
            const Entry& entry = m_entries[static_cast<std::size_t>(i)];
            if (entry.hash == r_hash && Comparer::Equals(entry.key, r_key)) return i;
        }
        return -1;
    }

    void Grow(std::size_t r_capacity) {
        std::size_t buckets = 4;
        while (buckets < r_capacity) buckets *= 2;
        m_entries.resize(buckets);
        m_buckets.assign(buckets, -1);
        for (int i = 0; i < m_count; ++i) {
            Entry& entry = m_entries[static_cast<std::size_t>(i)];
            if (!entry.used) continue;
            std::size_t bucket = entry.hash & (buckets - 1);
            entry.next = m_buckets[bucket];
            m_buckets[bucket] = i;
        }
    }

    std::vector<Entry> m_entries;
    std::vector<int> m_buckets;
    int m_count = 0;
    int m_freeCount = 0;
    int m_freeList = -1;
};

}  // namespace core
