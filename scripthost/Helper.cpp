#include "scripthost/Helper.h"

#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "core/util/Exception.h"
#include "platform/clr/Lease.h"
#include "platform/log/Log.h"
#include "scripthost/ClrController.h"
#include "scripthost/ComponentAdaptorGetter.h"
#include "scripthost/ScriptException.h"

namespace IL {
namespace {

using platform::clr::Domain;
using platform::clr::MethodHandle;
using platform::clr::TypeHandle;

bool EndsWith(std::string_view r_text, std::string_view r_tail) {
    return r_text.size() >= r_tail.size() && r_text.substr(r_text.size() - r_tail.size()) == r_tail;
}

bool IsExplicitImplementation(std::string_view r_name, std::string_view r_method) {
    if (r_name.size() <= r_method.size() || !EndsWith(r_name, r_method)) return false;
    // ">.Member" already carries its separator; a plain member name needs the dot before it.
    return r_method.starts_with(">.") || r_name[r_name.size() - r_method.size() - 1] == '.';
}

bool ContainsAfterFirst(std::string_view r_name, std::string_view r_method) {
    return r_name.size() > r_method.size() && r_name.find(r_method, 1) != std::string_view::npos;
}

// The type's own methods, then each base class's, nearest first.
std::vector<MethodHandle> ListedMethods(const Domain& r_domain, TypeHandle r_type) {
    std::vector<MethodHandle> methods;
    for (TypeHandle type = r_type; type; type = r_domain.BaseType(type)) {
        std::vector<MethodHandle> own = r_domain.Methods(type);
        methods.insert(methods.end(), own.begin(), own.end());
    }
    return methods;
}

// The short name of a type: after the last namespace dot and nesting "+".
std::string_view ShortName(std::string_view r_fullName) {
    std::size_t cut = r_fullName.find_last_of(".+");
    return cut == std::string_view::npos ? r_fullName : r_fullName.substr(cut + 1);
}

void LogFailure(const std::string& r_message, const std::string& r_stack) {
    std::string line = r_message;
    line += '\n';
    line += r_stack;
    platform::log::Error(line);
}

// A call refused before anything ran: one line, no stack of the host's own frames.
void LogRefusal(const std::string& r_message) { platform::log::Error(r_message); }

// Adaptors call the same few methods over and over; the last method found interpreted is
// remembered per thread. A yes stays true: the one assembly is never unloaded and method handles
// are never reused within an era. A no is asked again (the assembly may not be loaded yet).
bool IsInterpretedMethod(const Domain& r_domain, MethodHandle r_method) {
    struct LastYes {
        const Domain* domain;
        const void* method;
        std::uint32_t era;
    };
    thread_local LastYes t_last{nullptr, nullptr, 0};
    std::uint32_t era = ClrController::Era();
    if (t_last.domain == &r_domain && t_last.method == r_method.Raw() && t_last.era == era) [[likely]]
        return true;
    if (!ClrController::IsInterpreted(r_domain, r_domain.Describe(r_method).declaringType)) return false;
    t_last = {&r_domain, r_method.Raw(), era};
    return true;
}

// The failures of Invoke, out of its way: it runs on every adaptor call.
[[gnu::cold, gnu::noinline]] void RefuseCall(MethodHandle r_method, const Domain* r_appDomain) {
    if (r_appDomain == nullptr) {
        LogRefusal("Object reference not set to an instance of an object (no interpreter domain).");
    } else if (!r_method) {
        LogRefusal("Object reference not set to an instance of an object (no method).");
    } else {
        const platform::clr::MethodInfo& info = r_appDomain->Describe(r_method);
        LogRefusal("Only methods of interpreted classes can be invoked: " + r_appDomain->FullName(info.declaringType) +
                   "." + info.name);
    }
}

[[gnu::cold, gnu::noinline]] void ReportFailure(const platform::clr::ManagedError& r_error,
                                                const std::string& r_stack) {
    LogFailure(r_error.message, r_stack.empty() ? core::CaptureStackTrace() : r_stack);
}

}  // namespace

MethodHandle Helper::FindMethod(const Domain& r_domain, TypeHandle r_type, std::string_view r_method) {
    if (!r_type || r_method.empty()) return {};
    std::vector<MethodHandle> methods = ListedMethods(r_domain, r_type);
    for (auto matches : {+[](std::string_view r_name, std::string_view r_text) { return r_name == r_text; },
                         &IsExplicitImplementation, &ContainsAfterFirst}) {
        for (MethodHandle method : methods)
            if (matches(r_domain.Describe(method).name, r_method)) return method;
    }
    return {};
}

MethodHandle Helper::FindMethod(TypeHandle r_type, std::string_view r_method) {
    return FindMethod(ClrController::appDomain(), r_type, r_method);
}

MethodHandle Helper::FindInterfaceMethod(const Domain& r_domain, TypeHandle r_type, TypeHandle r_interface_type,
                                         std::string_view r_method, int r_param_count) {
    if (!r_type || r_method.empty()) return {};
    std::vector<std::string> names;
    if (r_interface_type) {
        std::string fullName = r_domain.FullName(r_interface_type);
        names.push_back(fullName + "." + std::string(r_method));
        if (fullName.find('+') != std::string::npos) {
            std::string dotted = fullName;
            for (char& c : dotted)
                if (c == '+') c = '.';
            names.push_back(dotted + "." + std::string(r_method));
        }
        names.push_back(std::string(ShortName(fullName)) + "." + std::string(r_method));
    }
    names.emplace_back(r_method);
    for (const std::string& name : names)
        if (MethodHandle method = r_domain.FindMethod(r_type, name, r_param_count)) return method;
    return FindMethod(r_domain, r_type, r_method);
}

MethodHandle Helper::FindInterfaceMethod(TypeHandle r_type, TypeHandle r_interface_type, std::string_view r_method,
                                         int r_param_count) {
    return FindInterfaceMethod(ClrController::appDomain(), r_type, r_interface_type, r_method, r_param_count);
}

platform::clr::Value Helper::Invoke(MethodHandle r_method, Domain* r_appDomain,
                                    const platform::clr::Value& r_typeInstance,
                                    std::span<const platform::clr::Value> r_params) {
    try {
        if (r_appDomain == nullptr || !r_method || !IsInterpretedMethod(*r_appDomain, r_method)) [[unlikely]] {
            RefuseCall(r_method, r_appDomain);
            return {};
        }
        // The domain ignores the instance of a static method.
        platform::clr::Lease lease(*r_appDomain);
        auto result = lease.Invoke(r_method, r_typeInstance, r_params);
        if (result) [[likely]]
            return std::move(result).value();
        ReportFailure(result.error(), lease.StackText());
    } catch (...) {
        LogFailure(core::ExceptionMessage(std::current_exception()), core::CaptureStackTrace());
    }
    return {};
}

}  // namespace IL

// --- Component lookups: ComponentAdaptorGetter first, the engine's lookup by host type when it
// leaves the lookup alone.

namespace IL {
namespace {

using platform::clr::Domain;
using platform::clr::TypeHandle;
using platform::clr::Value;
using platform::engine::SceneObject;
using Function = ComponentAdaptorGetter::Function;

Value ArrayOf(Domain& r_domain, const std::vector<Value>& r_items) {
    auto made = r_domain.NewArray(r_domain.FindType("System.Object"), r_items);
    if (!made) throw ScriptException(made.error());
    return Value(std::move(made).value());
}

// The engine's answer: single forms leave inactive objects out of the wider searches.
Value Engine(Domain& r_domain, SceneObject& r_gameObject, Function r_function, TypeHandle r_type, bool r_single) {
    std::vector<Value> found = ComponentAdaptorGetter::EngineComponents(
        r_domain, r_gameObject, ComponentAdaptorGetter::ScopeOf(r_function), !r_single, r_type, r_single);
    if (r_single) return found.empty() ? Value() : found.front();
    return ArrayOf(r_domain, found);
}

template <class Wanted>
Value Lookup(SceneObject& r_gameObject, Function r_function, const Wanted& r_wanted, bool r_single,
             TypeHandle r_engineType) {
    Domain& domain = ClrController::appDomain();
    if (r_single) {
        Value instance;
        if (ComponentAdaptorGetter::GetSingle(domain, r_gameObject, r_function, r_wanted, instance)) return instance;
    } else {
        std::optional<std::vector<Value>> instances;
        if (ComponentAdaptorGetter::GetMultiple(domain, r_gameObject, r_function, r_wanted, instances))
            return instances ? ArrayOf(domain, *instances) : Value();
    }
    return Engine(domain, r_gameObject, r_function, r_engineType, r_single);
}

Value ByObject(SceneObject& r_gameObject, Function r_function, const Value& r_arg, bool r_single) {
    const Domain& domain = ClrController::appDomain();
    const platform::clr::ManagedRef* object = r_arg.TryObject();
    const TypeHandle engineType = object != nullptr ? domain.FromReflectionType(*object) : TypeHandle();
    return Lookup(r_gameObject, r_function, r_arg, r_single, engineType);
}

Value ByHandle(SceneObject& r_gameObject, Function r_function, TypeHandle r_type, bool r_single) {
    return Lookup(r_gameObject, r_function, r_type, r_single, r_type);
}

}  // namespace

Value Helper::GetComponentType(SceneObject& r_gameObject, const Value& r_arg) {
    return ByObject(r_gameObject, Function::GetComponents, r_arg, true);
}
Value Helper::GetComponentsType(SceneObject& r_gameObject, const Value& r_arg) {
    return ByObject(r_gameObject, Function::GetComponents, r_arg, false);
}
Value Helper::GetComponentInChildrenType(SceneObject& r_gameObject, const Value& r_arg) {
    return ByObject(r_gameObject, Function::GetComponentsInChildren, r_arg, true);
}
Value Helper::GetComponentsInChildrenType(SceneObject& r_gameObject, const Value& r_arg) {
    return ByObject(r_gameObject, Function::GetComponentsInChildren, r_arg, false);
}
Value Helper::GetComponentInParentType(SceneObject& r_gameObject, const Value& r_arg) {
    return ByObject(r_gameObject, Function::GetComponentsInParent, r_arg, true);
}
Value Helper::GetComponentsInParentType(SceneObject& r_gameObject, const Value& r_arg) {
    return ByObject(r_gameObject, Function::GetComponentsInParent, r_arg, false);
}
Value Helper::GetComponentT(SceneObject& r_gameObject, TypeHandle r_type) {
    return ByHandle(r_gameObject, Function::GetComponents, r_type, true);
}
Value Helper::GetComponentsT(SceneObject& r_gameObject, TypeHandle r_type) {
    return ByHandle(r_gameObject, Function::GetComponents, r_type, false);
}
Value Helper::GetComponentInChildrenT(SceneObject& r_gameObject, TypeHandle r_type) {
    return ByHandle(r_gameObject, Function::GetComponentsInChildren, r_type, true);
}
Value Helper::GetComponentsInChildrenT(SceneObject& r_gameObject, TypeHandle r_type) {
    return ByHandle(r_gameObject, Function::GetComponentsInChildren, r_type, false);
}
Value Helper::GetComponentInParentT(SceneObject& r_gameObject, TypeHandle r_type) {
    return ByHandle(r_gameObject, Function::GetComponentsInParent, r_type, true);
}
Value Helper::GetComponentsInParentT(SceneObject& r_gameObject, TypeHandle r_type) {
    return ByHandle(r_gameObject, Function::GetComponentsInParent, r_type, false);
}

}  // namespace IL
