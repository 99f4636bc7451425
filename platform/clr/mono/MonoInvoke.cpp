// Calls into Mono: argument marshalling, results and captured exceptions.
#include <mono/metadata/appdomain.h>
#include <mono/metadata/exception.h>

#include <array>
#include <cstring>
#include <type_traits>
#include <utility>

#include "platform/clr/mono/MonoRuntimeDomain.h"

namespace platform::clr {
namespace {

ManagedError LayerError(std::string r_type, std::string r_message) {
    return ManagedError{std::move(r_type), std::move(r_message), {}, {}};
}

// Arguments are marshalled into a buffer on the stack: the collector scans native stacks
// conservatively, which pins the objects whose addresses sit there until the call returns.
constexpr std::size_t kInlineArguments = 16;

template <class T>
T Unboxed(MonoObject* r_boxed) {
    T value;
    std::memcpy(&value, mono_object_unbox(r_boxed), sizeof value);
    return value;
}

MonoClass* PrimitiveClass(Value::Kind r_kind) {
    switch (r_kind) {
        case Value::Kind::Bool:
            return mono_get_boolean_class();
        case Value::Kind::SByte:
            return mono_get_sbyte_class();
        case Value::Kind::Byte:
            return mono_get_byte_class();
        case Value::Kind::Int16:
            return mono_get_int16_class();
        case Value::Kind::UInt16:
            return mono_get_uint16_class();
        case Value::Kind::Char:
            return mono_get_char_class();
        case Value::Kind::Int32:
            return mono_get_int32_class();
        case Value::Kind::UInt32:
            return mono_get_uint32_class();
        case Value::Kind::Int64:
            return mono_get_int64_class();
        case Value::Kind::UInt64:
            return mono_get_uint64_class();
        case Value::Kind::Float:
            return mono_get_single_class();
        case Value::Kind::Double:
            return mono_get_double_class();
        default:
            return nullptr;
    }
}

}  // namespace

std::string MonoRuntimeDomain::Marshal(const SlotPlan& r_plan, const Value& r_value, void*& r_out) const {
    auto mismatch = [&](std::string_view r_expected) {
        return "must be " + std::string(r_expected) + ", not " + std::string(Value::KindName(r_value.kind()));
    };
    const ManagedRef* held = r_value.TryObject();
    MonoObject* object = held != nullptr ? Target(*held) : nullptr;
    switch (r_plan.slot) {
        case Slot::Bool:
        case Slot::SByte:
        case Slot::Byte:
        case Slot::Int16:
        case Slot::UInt16:
        case Slot::Char:
        case Slot::Int32:
        case Slot::UInt32:
        case Slot::Int64:
        case Slot::UInt64:
        case Slot::Float:
        case Slot::Double:
            if (r_value.kind() == r_plan.primitive) {
                // mono_runtime_invoke does not write through value arguments.
                r_out = const_cast<void*>(r_value.PrimitiveData());
                return {};
            }
            if (object != nullptr && mono_object_get_class(object) == r_plan.klass) {
                r_out = mono_object_unbox(object);
                return {};
            }
            return mismatch(Value::KindName(r_plan.primitive));
        case Slot::Enum:
            if (r_value.kind() == r_plan.primitive) {
                r_out = const_cast<void*>(r_value.PrimitiveData());
                return {};
            }
            [[fallthrough]];
        case Slot::Struct:
            if (object != nullptr && mono_object_get_class(object) == r_plan.klass) {
                r_out = mono_object_unbox(object);
                return {};
            }
            return mismatch("a boxed " + FullName(TypeHandle(r_plan.klass)));
        case Slot::String:
            if (const std::string* text = r_value.TryText()) {
                r_out = NewMonoString(*text);
                return {};
            }
            if (r_value.IsNone()) {
                r_out = nullptr;
                return {};
            }
            if (object != nullptr && mono_object_get_class(object) == mono_get_string_class()) {
                r_out = object;
                return {};
            }
            return mismatch("a text");
        case Slot::Object: {
            if (r_value.IsNone()) {
                r_out = nullptr;
                return {};
            }
            MonoObject* given = object;
            if (const std::string* text = r_value.TryText()) {
                given = reinterpret_cast<MonoObject*>(NewMonoString(*text));
            } else if (const void* data = r_value.PrimitiveData()) {
                // A primitive for an object parameter goes boxed, as C# would box it.
                given = mono_value_box(m_domain, PrimitiveClass(r_value.kind()), const_cast<void*>(data));
            }
            if (given == nullptr || mono_object_isinst(given, r_plan.klass) == nullptr)
                return mismatch("assignable to " + FullName(TypeHandle(r_plan.klass)));
            r_out = given;
            return {};
        }
        case Slot::Void:
        case Slot::Unsupported:
            break;
    }
    return "has a parameter type the host cannot pass (by-reference, pointer or open generic)";
}

// A result as a Value or, for Call, straight inside its Outcome: built in place, it needs no
// move (a visit of the value's kinds) on every call's way back.
template <class R>
R MonoRuntimeDomain::ResultAs(const SlotPlan& r_plan, MonoObject* r_returned) const {
    auto make = [](auto&&... r_from) {
        if constexpr (std::is_same_v<R, Value>)
            return Value(std::forward<decltype(r_from)>(r_from)...);
        else
            return R(std::in_place, std::forward<decltype(r_from)>(r_from)...);
    };
    if (r_returned == nullptr) return make();
    switch (r_plan.slot) {
        case Slot::Void:
            return make();
        case Slot::Bool:
            return make(*static_cast<std::uint8_t*>(mono_object_unbox(r_returned)) != 0);
        case Slot::SByte:
            return make(Unboxed<std::int8_t>(r_returned));
        case Slot::Byte:
            return make(Unboxed<std::uint8_t>(r_returned));
        case Slot::Int16:
            return make(Unboxed<std::int16_t>(r_returned));
        case Slot::UInt16:
            return make(Unboxed<std::uint16_t>(r_returned));
        case Slot::Char:
            return make(Unboxed<char16_t>(r_returned));
        case Slot::Int32:
            return make(Unboxed<std::int32_t>(r_returned));
        case Slot::UInt32:
            return make(Unboxed<std::uint32_t>(r_returned));
        case Slot::Int64:
            return make(Unboxed<std::int64_t>(r_returned));
        case Slot::UInt64:
            return make(Unboxed<std::uint64_t>(r_returned));
        case Slot::Float:
            return make(Unboxed<float>(r_returned));
        case Slot::Double:
            return make(Unboxed<double>(r_returned));
        case Slot::String:
            return make(ReadMonoString(reinterpret_cast<MonoString*>(r_returned)));
        case Slot::Object:
            return make(ToValue(r_returned));
        case Slot::Struct:
        case Slot::Enum:
        case Slot::Unsupported:
            return make(Keep(r_returned));
    }
    return make();
}

Value MonoRuntimeDomain::Result(const SlotPlan& r_plan, MonoObject* r_returned) const {
    return ResultAs<Value>(r_plan, r_returned);
}

Value MonoRuntimeDomain::ToValue(MonoObject* r_object) const {
    if (r_object == nullptr) return {};
    MonoClass* type = mono_object_get_class(r_object);
    if (type == mono_get_string_class()) return Value(ReadMonoString(reinterpret_cast<MonoString*>(r_object)));
    if (mono_class_is_valuetype(type) && !mono_class_is_enum(type)) {
        SlotPlan plan = PlanOf(mono_class_get_type(type));
        if (plan.primitive != Value::Kind::None) return Result(plan, r_object);
    }
    return Value(Keep(r_object));
}

Outcome<Value> MonoRuntimeDomain::Invoke(MethodHandle r_method, const Value& r_self, std::span<const Value> r_args) {
    if (!r_method) return LayerError("System.ArgumentNullException", "no method to invoke");
    EnsureAttached();
    return Call(*static_cast<const MethodRecord*>(r_method.Raw()), r_self, r_args);
}

Outcome<Value> MonoRuntimeDomain::Call(const MethodRecord& r_record, const Value& r_self,
                                       std::span<const Value> r_args) {
    const MethodInfo& info = r_record.info;
    if (r_args.size() != r_record.parameters.size())
        return LayerError("System.Reflection.TargetParameterCountException",
                          info.name + " takes " + std::to_string(r_record.parameters.size()) + " arguments, given " +
                              std::to_string(r_args.size()));
    MonoMethod* method = r_record.method;
    void* self = nullptr;
    if (!info.isStatic) {
        MonoObject* instance = nullptr;
        if (const ManagedRef* object = r_self.TryObject()) {
            instance = Target(*object);
        } else if (const std::string* text = r_self.TryText()) {
            instance = reinterpret_cast<MonoObject*>(NewMonoString(*text));
        }
        if (instance == nullptr)
            return LayerError("System.NullReferenceException",
                              "instance method " + info.name + " called without an instance");
        MonoClass* declaring = static_cast<MonoClass*>(const_cast<void*>(info.declaringType.Raw()));
        MonoClass* actual = mono_object_get_class(instance);
        // An instance of the declaring class itself (every delegate callback) needs no type walk.
        if (actual != declaring && mono_object_isinst(instance, declaring) == nullptr)
            return LayerError("System.ArgumentException", "instance of " + FullName(TypeHandle(actual)) +
                                                              " given for a method of " + FullName(info.declaringType));
        bool unboxed = r_record.valueTypeSelf;
        if (info.isVirtual && actual != declaring) {
            if (MonoMethod* overriding = mono_object_get_virtual_method(instance, method)) {
                method = overriding;
                // A struct's own implementation of a member takes the struct, not its box.
                unboxed = mono_class_is_valuetype(mono_method_get_class(overriding));
            }
        }
        self = unboxed ? mono_object_unbox(instance) : instance;
    }

    void* inlineArguments[kInlineArguments];  // filled below, so not cleared first
    std::vector<void*> manyArguments;
    void** arguments = inlineArguments;
    if (r_args.size() > kInlineArguments) {
        manyArguments.resize(r_args.size());
        arguments = manyArguments.data();
    }
    for (std::size_t i = 0; i < r_args.size(); ++i) {
        const SlotPlan& plan = r_record.parameters[i];
        if (plan.primitive != Value::Kind::None && r_args[i].kind() == plan.primitive) {
            // The common case, without building a reason: mono_runtime_invoke does not write
            // through value arguments.
            arguments[i] = const_cast<void*>(r_args[i].PrimitiveData());
            continue;
        }
        std::string why = Marshal(plan, r_args[i], arguments[i]);
        if (!why.empty())
            return LayerError("System.ArgumentException",
                              "argument " + std::to_string(i) + " of " + info.name + " " + why);
    }
    MonoObject* exception = nullptr;
    MonoObject* returned = mono_runtime_invoke(method, self, arguments, &exception);
    if (exception != nullptr) return Capture(exception);
    return ResultAs<Outcome<Value>>(r_record.result, returned);
}

ManagedError MonoRuntimeDomain::Capture(MonoObject* r_exception) const {
    ManagedError error;
    error.type = FullName(TypeHandle(mono_object_get_class(r_exception)));
    error.exception = Keep(r_exception);
    // Message and StackTrace are virtual; rendering them may itself throw, which leaves the text empty.
    auto text = [&](MonoMethod* r_getter) {
        MonoObject* failed = nullptr;
        MonoMethod* getter = mono_object_get_virtual_method(r_exception, r_getter);
        MonoObject* result = mono_runtime_invoke(getter != nullptr ? getter : r_getter, r_exception, nullptr, &failed);
        return failed == nullptr ? ReadMonoString(reinterpret_cast<MonoString*>(result)) : std::string();
    };
    error.message = text(m_getMessage);
    error.stackText = text(m_getStackTrace);
    return error;
}

MonoException* MonoRuntimeDomain::MakeException(const ManagedThrow& r_throw) const {
    if (MonoObject* original = Target(r_throw.exception())) return reinterpret_cast<MonoException*>(original);
    std::string message = r_throw.what();
    MonoClass* type = ClassOfFullName(r_throw.type());
    if (type != nullptr && mono_class_is_subclass_of(type, mono_get_exception_class(), 0) &&
        mono_class_get_nesting_type(type) == nullptr) {
        if (MonoException* made = mono_exception_from_name_msg(
                mono_class_get_image(type), mono_class_get_namespace(type), mono_class_get_name(type), message.c_str()))
            return made;
    }
    // An exception type the runtime does not have still reaches the caller, named in the message.
    return mono_exception_from_name_msg(mono_get_corlib(), "System", "Exception",
                                        (r_throw.type() + ": " + message).c_str());
}

}  // namespace platform::clr
