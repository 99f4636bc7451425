#pragma once

#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace core {

// A fixed-length array, the platform's T[]: its length is chosen when it is made and never
// changes afterwards. Distinct from std::vector (the growable list) because serializers treat
// the two differently.
template <class T>
class Array {
public:
    Array() = default;
    explicit Array(std::size_t r_length) : m_items(r_length) {}
    Array(std::initializer_list<T> r_items) : m_items(r_items) {}

    std::size_t size() const { return m_items.size(); }
    bool empty() const { return m_items.empty(); }
    T& operator[](std::size_t r_index) { return m_items[r_index]; }
    const T& operator[](std::size_t r_index) const { return m_items[r_index]; }
    T* begin() { return m_items.data(); }
    T* end() { return m_items.data() + m_items.size(); }
    const T* begin() const { return m_items.data(); }
    const T* end() const { return m_items.data() + m_items.size(); }

    bool operator==(const Array&) const = default;

private:
    std::vector<T> m_items;
};

}  // namespace core
