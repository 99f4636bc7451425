#pragma once

#include <utility>
#include <variant>

#include "platform/clr/ManagedError.h"

namespace platform::clr {

// The result of a runtime operation that can fail: a value, or the managed error that stopped it.
template <class T>
class Outcome {
public:
    // By reference, not by value: a result is moved once, straight into place.
    Outcome(T&& r_value) : m_data(std::in_place_index<0>, std::move(r_value)) {}
    Outcome(const T& r_value) : m_data(std::in_place_index<0>, r_value) {}
    Outcome(ManagedError r_error) : m_data(std::in_place_index<1>, std::move(r_error)) {}
    // The value built in place from r_from, so that not even one move is made.
    template <class... From>
    explicit Outcome(std::in_place_t, From&&... r_from)
        : m_data(std::in_place_index<0>, std::forward<From>(r_from)...) {}

    bool ok() const noexcept { return m_data.index() == 0; }
    explicit operator bool() const noexcept { return ok(); }

    // Only when ok().
    T& value() & { return std::get<0>(m_data); }
    const T& value() const& { return std::get<0>(m_data); }
    T&& value() && { return std::get<0>(std::move(m_data)); }
    // Only when !ok().
    const ManagedError& error() const { return std::get<1>(m_data); }

private:
    std::variant<T, ManagedError> m_data;
};

}  // namespace platform::clr
