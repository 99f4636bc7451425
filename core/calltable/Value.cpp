#include "core/calltable/Value.h"

#include <cxxabi.h>

#include <cmath>
#include <cstdlib>

#include "core/util/InvalidCastException.h"
#include "core/util/NullReferenceException.h"

namespace core {

Value::Value(std::string r_text)
    : m_data(std::in_place_type<Text>, std::make_shared<const std::string>(std::move(r_text))) {}

Value::Value(const char* r_text) {
    if (r_text != nullptr) m_data.emplace<Text>(std::make_shared<const std::string>(r_text));
}

const std::string* Value::TryText() const noexcept {
    const Text* text = std::get_if<Text>(&m_data);
    return text != nullptr ? text->get() : nullptr;
}

const std::string* Value::CastText() const {
    if (IsNone()) return nullptr;
    if (const std::string* text = TryText()) return text;
    ThrowInvalidCast(KindName(Kind::Text));
}

const void* Value::Identity() const noexcept {
    return std::visit(
        [](const auto& r_held) -> const void* {
            using Held = std::decay_t<decltype(r_held)>;
            if constexpr (std::same_as<Held, HostRef>)
                return r_held.object.get();
            else if constexpr (std::same_as<Held, Text> || std::same_as<Held, Bytes> ||
                               std::same_as<Held, ObjectArray> || std::same_as<Held, TextArray>)
                return r_held.get();
            else
                return nullptr;
        },
        m_data);
}

std::string_view Value::KindName(Kind r_kind) noexcept {
    switch (r_kind) {
        case Kind::None:
            return "null";
        case Kind::Bool:
            return "System.Boolean";
        case Kind::Byte:
            return "System.Byte";
        case Kind::Int:
            return "System.Int32";
        case Kind::Long:
            return "System.Int64";
        case Kind::Float:
            return "System.Single";
        case Kind::Double:
            return "System.Double";
        case Kind::Text:
            return "System.String";
        case Kind::Bytes:
            return "System.Byte[]";
        case Kind::Objects:
            return "System.Object[]";
        case Kind::Texts:
            return "System.String[]";
        case Kind::Host:
            return "host object";
    }
    return "?";
}

std::string Value::CppTypeName(const std::type_info& r_type) {
    int status = 0;
    std::unique_ptr<char, decltype(&std::free)> name(abi::__cxa_demangle(r_type.name(), nullptr, nullptr, &status),
                                                     &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(r_type.name());
}

std::string Value::TypeName() const {
    if (const HostRef* host = std::get_if<HostRef>(&m_data)) return CppTypeName(*host->type);
    return std::string(KindName(kind()));
}

void Value::ThrowInvalidCast(std::string_view r_target) const {
    throw InvalidCastException("Unable to cast object of type '" + TypeName() + "' to type '" + std::string(r_target) +
                               "'.");
}

void Value::ThrowNullReference() {
    throw NullReferenceException("Object reference not set to an instance of an object.");
}

bool operator==(const Value& r_a, const Value& r_b) noexcept {
    if (r_a.m_data.index() != r_b.m_data.index()) return false;
    return std::visit(
        [&](const auto& r_left) -> bool {
            using Held = std::decay_t<decltype(r_left)>;
            const Held& right = std::get<Held>(r_b.m_data);
            if constexpr (std::same_as<Held, std::monostate>)
                return true;
            else if constexpr (std::same_as<Held, float> || std::same_as<Held, double>)
                return r_left == right || (std::isnan(r_left) && std::isnan(right));
            else if constexpr (std::same_as<Held, Value::Text>)
                return *r_left == *right;
            else if constexpr (std::same_as<Held, Value::HostRef>)
                return r_left.object == right.object;
            else
                return r_left == right;  // boxed values by value, arrays by identity
        },
        r_a.m_data);
}

}  // namespace core
