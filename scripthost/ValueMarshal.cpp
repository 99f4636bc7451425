#include "scripthost/ValueMarshal.h"

#include <memory>
#include <string>

#include "core/util/InvalidCastException.h"
#include "platform/engine/Vector2.h"
#include "scripthost/HostSideObjects.h"
#include "scripthost/ScriptException.h"

namespace IL {
namespace {

using platform::clr::Value;

Value ManagedArray(platform::clr::Domain& r_domain, std::string_view r_element, std::vector<Value> r_items) {
    auto array = r_domain.NewArray(r_domain.FindType(r_element), r_items);
    if (!array) throw ScriptException(array.error());
    return Value(std::move(array).value());
}

Value ManagedVector2(platform::clr::Domain& r_domain, const platform::engine::Vector2& r_vector) {
    const Value fields[] = {Value(r_vector.x), Value(r_vector.y)};
    auto made = r_domain.NewObject(r_domain.FindType("Engine.Vector2"), fields);
    if (!made) throw ScriptException(made.error());
    return Value(std::move(made).value());
}

}  // namespace

Value ValueMarshal::ToManaged(platform::clr::Domain& r_domain, const core::Value& r_value) {
    switch (r_value.kind()) {
        case core::Value::Kind::None:
            return {};
        case core::Value::Kind::Bool:
            return Value(*r_value.TryGet<bool>());
        case core::Value::Kind::Byte:
            return Value(*r_value.TryGet<std::uint8_t>());
        case core::Value::Kind::Int:
            return Value(*r_value.TryGet<std::int32_t>());
        case core::Value::Kind::Long:
            return Value(*r_value.TryGet<std::int64_t>());
        case core::Value::Kind::Float:
            return Value(*r_value.TryGet<float>());
        case core::Value::Kind::Double:
            return Value(*r_value.TryGet<double>());
        case core::Value::Kind::Text:
            return Value(*r_value.TryText());
        case core::Value::Kind::Bytes:
            return Value(r_domain.NewBytes(*r_value.TryBytes()));
        case core::Value::Kind::Objects:
            return ManagedArray(r_domain, "System.Object", ToManaged(r_domain, *r_value.TryObjects()));
        case core::Value::Kind::Texts: {
            std::vector<Value> items;
            for (const std::string& text : *r_value.TryTexts()) items.emplace_back(text);
            return ManagedArray(r_domain, "System.String", std::move(items));
        }
        case core::Value::Kind::Host:
            if (auto primitive = r_value.TryHost<Value>()) return *primitive;
            if (auto vector = r_value.TryHost<platform::engine::Vector2>()) return ManagedVector2(r_domain, *vector);
            if (auto instance = HostSideObjects::InstanceOf(r_value)) return Value(std::move(*instance));
            break;
    }
    throw core::InvalidCastException("A host object of type " + r_value.TypeName() +
                                     " cannot be passed to interpreted code.");
}

std::vector<Value> ValueMarshal::ToManaged(platform::clr::Domain& r_domain, std::span<const core::Value> r_values) {
    std::vector<Value> converted;
    converted.reserve(r_values.size());
    for (const core::Value& value : r_values) converted.push_back(ToManaged(r_domain, value));
    return converted;
}

core::Value ValueMarshal::ToHost(platform::clr::Domain& r_domain, const Value& r_value) {
    switch (r_value.kind()) {
        case Value::Kind::None:
            return {};
        case Value::Kind::Bool:
            return *r_value.TryGet<bool>();
        case Value::Kind::Byte:
            return *r_value.TryGet<std::uint8_t>();
        case Value::Kind::Int32:
            return *r_value.TryGet<std::int32_t>();
        case Value::Kind::Int64:
            return *r_value.TryGet<std::int64_t>();
        case Value::Kind::Float:
            return *r_value.TryGet<float>();
        case Value::Kind::Double:
            return *r_value.TryGet<double>();
        case Value::Kind::Text:
            return core::Value(*r_value.TryText());
        case Value::Kind::Object: {
            const platform::clr::ManagedRef& object = *r_value.TryObject();
            if (auto bytes = r_domain.ReadBytes(object))
                return core::Value(std::make_shared<std::vector<std::uint8_t>>(std::move(*bytes)));
            return HostSideObjects::Of(r_domain, object);
        }
        default:
            return core::Value(std::make_shared<Value>(r_value));
    }
}

}  // namespace IL
