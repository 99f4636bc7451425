#include "scripthost/binders/Interpreter.h"

namespace IL {

using Types = StackObject::ObjectTypes;

StackObject* Interpreter::PushInteger(StackObject* r_esp, std::int32_t r_value) {
    *r_esp = StackObject{Types::Integer, r_value};
    return r_esp + 1;
}

StackObject* Interpreter::PushLong(StackObject* r_esp, std::int64_t r_value) {
    *r_esp = StackObject{Types::Long, 0, r_value};
    return r_esp + 1;
}

StackObject* Interpreter::PushDouble(StackObject* r_esp, double r_value) {
    *r_esp = StackObject{Types::Double, 0, 0, r_value};
    return r_esp + 1;
}

StackObject* Interpreter::PushNull(StackObject* r_esp) {
    *r_esp = StackObject{};
    return r_esp + 1;
}

std::any Interpreter::RetriveObject(const StackObject* r_slot, const ObjectList& r_mStack) {
    switch (r_slot->type) {
        case Types::Null:
            return {};
        case Types::Integer:
            return r_slot->value;
        case Types::Long:
            return r_slot->wide;
        case Types::Float:
            return static_cast<float>(r_slot->real);
        case Types::Double:
            return r_slot->real;
        case Types::Object:
            return r_mStack.at(static_cast<std::size_t>(r_slot->value));
    }
    return {};
}

void Interpreter::Free(StackObject* r_slot, ObjectList& r_mStack) {
    if (r_slot->type == Types::Object && static_cast<std::size_t>(r_slot->value) + 1 == r_mStack.size())
        r_mStack.pop_back();
    *r_slot = StackObject{};
}

StackObject* Interpreter::PushObject(StackObject* r_slot, ObjectList& r_mStack, std::any r_obj, bool r_isBox) {
    if (!r_obj.has_value()) {
        *r_slot = StackObject{};
        return r_slot + 1;
    }
    if (!r_isBox) {
        if (const auto* b = std::any_cast<bool>(&r_obj)) return PushInteger(r_slot, *b ? 1 : 0);
        if (const auto* i = std::any_cast<std::int32_t>(&r_obj)) return PushInteger(r_slot, *i);
        if (const auto* l = std::any_cast<std::int64_t>(&r_obj)) return PushLong(r_slot, *l);
        if (const auto* f = std::any_cast<float>(&r_obj)) {
            *r_slot = StackObject{Types::Float, 0, 0, *f};
            return r_slot + 1;
        }
        if (const auto* d = std::any_cast<double>(&r_obj)) return PushDouble(r_slot, *d);
    }
    r_mStack.push_back(std::move(r_obj));
    *r_slot = StackObject{Types::Object, static_cast<std::int32_t>(r_mStack.size() - 1)};
    return r_slot + 1;
}

}  // namespace IL
