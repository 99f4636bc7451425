#include "scripthost/ClrController.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/async/ThreadStartHook.h"
#include "platform/clr/InternalCallTable.h"
#include "platform/clr/Lease.h"
#include "platform/clr/Runtime.h"
#include "platform/log/Log.h"
#include "scripthost/HostSideObjects.h"
#include "scripthost/HostSurfaceImage.h"
#include "scripthost/LoadRegistrations.h"
#include "scripthost/MethodCache.h"
#include "scripthost/ScriptException.h"
#include "scripthost/ScriptFailure.h"
#include "scripthost/ValueMarshal.h"

namespace IL {
namespace {

using platform::clr::Domain;
using platform::clr::TypeHandle;
using platform::clr::Value;

constexpr std::string_view kImageName = "DllGameMain.dll";
constexpr std::string_view kHostSurfaceName = "HostSurface";
constexpr std::string_view kMainThreadContext = "VORODE.MainThreadContext";

struct State {
    Domain* appDomain = nullptr;  // m_appDomain
    // m_msDll / m_msPdb: the caller's arrays, held (not copied) from Load to Release.
    core::Bytes msDll;
    core::Bytes msPdb;
    platform::clr::AssemblyHandle assembly;  // the update assembly, once a Load got it in
    MethodCache cache;
    ClrController::Registrations registrations = ClrController::DefaultRegistrations();
};

State& TheState() {
    static State state;
    return state;
}

// Threads the host starts attach themselves to the runtime before their first job; the hook does
// nothing until the runtime has started.
const bool g_threadHook = (core::ThreadStartHook::Set(&platform::clr::Runtime::OnThreadStart), true);

Domain& StartRuntime() {
    platform::clr::Runtime::SetUnhandledHandler(&ScriptFailure::Report);
    Domain& domain = platform::clr::Runtime::Start();
    for (platform::clr::AssemblyHandle assembly : domain.Assemblies())
        if (domain.AssemblyName(assembly) == kHostSurfaceName) return domain;
    auto surface = domain.LoadAssembly("HostSurface.dll", HostSurfaceImage(), std::nullopt);
    if (!surface) throw ScriptException(surface.error());
    return domain;
}

std::vector<Value> ArgumentsOf(Domain& r_domain, const core::ObjectArray& r_args) {
    if (!r_args) return {};
    return ValueMarshal::ToManaged(r_domain, *r_args);
}

// From here on, what interpreted code awaits on the main thread resumes there, through the host's
// main-thread queue (the load runs on the main thread).
void InstallMainThreadContext(Domain& r_domain) {
    platform::clr::MethodHandle install = r_domain.FindMethod(r_domain.FindType(kMainThreadContext), "Install", 0);
    if (!install) throw ScriptException("System.MissingMethodException", "the host surface has no MainThreadContext");
    auto installed = r_domain.Invoke(install, {}, {});
    if (!installed) throw ScriptException(installed.error());
}

void InstallCallBindings(Domain& r_domain) {
    std::vector<std::string> refused = platform::clr::InternalCallTable::InstallAll(r_domain);
    if (!refused.empty()) {
        std::string line = "ClrController: 已经绑定过的内部调用 :";
        for (const std::string& name : refused) line.append(" ").append(name);
        platform::log::Error(line);
    }
    InstallMainThreadContext(r_domain);
}

}  // namespace

ClrController::Registrations ClrController::DefaultRegistrations() {
    return Registrations{&RegisterCrossBindingAdaptors, &RegisterDelegateSignatures, &RegisterDelegateConvertors,
                         &InstallCallBindings};
}

void ClrController::UseDomain(Domain& r_domain, Registrations r_registrations) {
    State& state = TheState();
    state.appDomain = &r_domain;
    state.msDll.reset();
    state.msPdb.reset();
    state.assembly = {};
    state.cache.Clear();
    s_era.fetch_add(1, std::memory_order_relaxed);
    state.registrations = std::move(r_registrations);
}

Domain& ClrController::appDomain() {
    State& state = TheState();
    if (state.appDomain == nullptr) state.appDomain = &StartRuntime();
    return *state.appDomain;
}

void ClrController::Load(core::Bytes r_dll, core::Bytes r_pdb) {
    State& state = TheState();
    if (!r_dll) {
        // Handled: nothing is loaded, and the table's answer stays true.
        platform::log::Error("ClrController.Load失败 , dll是空的");
        return;
    }
    // The domain can hold the update assembly once, and its registrations cannot be made twice:
    // refuse before anything of the first load is replaced.
    if (state.assembly)
        throw ScriptException("System.InvalidOperationException",
                              "ClrController.Load: the update assembly is already loaded");

    Domain& domain = appDomain();
    std::optional<std::span<const std::uint8_t>> symbols;
    if (r_pdb) symbols = std::span<const std::uint8_t>(*r_pdb);
    auto loaded = domain.LoadAssembly(kImageName, *r_dll, symbols);
    if (!loaded) throw ScriptException(loaded.error());
    state.msDll = std::move(r_dll);
    if (r_pdb) state.msPdb = std::move(r_pdb);
    state.assembly = loaded.value();
    state.cache.Clear();

    // OnInitialize: each step needs the ones before it; a failing step stops the rest.
    const Registrations& steps = state.registrations;
    for (const auto* step :
         {&steps.crossBindingAdaptors, &steps.delegateSignatures, &steps.delegateConvertors, &steps.callBindings})
        if (*step) (*step)(domain);
}

bool ClrController::IsLoaded() { return static_cast<bool>(TheState().assembly); }

platform::clr::MethodHandle ClrController::FindFunction(std::string_view r_class, std::string_view r_function,
                                                        int r_parameterCount) {
    State& state = TheState();
    Domain& domain = appDomain();
    TypeHandle type = state.cache.Type(domain, state.assembly, r_class);
    if (!type) return {};
    platform::clr::MethodHandle method = state.cache.Method(domain, type, r_function, r_parameterCount);
    // Only methods of interpreted classes run by name; an inherited host method does not either.
    if (!method || !IsInterpreted(domain, domain.Describe(method).declaringType)) return {};
    return method;
}

Value ClrController::CallFunction(std::string_view r_class, std::string_view r_function, const Value& r_instance,
                                  std::span<const Value> r_args) {
    platform::clr::MethodHandle method = FindFunction(r_class, r_function, static_cast<int>(r_args.size()));
    if (!method) return {};  // a missing class or method is no failure, and writes no line
    platform::clr::Lease lease(appDomain());
    auto result = lease.Invoke(method, r_instance, r_args);
    if (!result) throw ScriptException(result.error());
    return std::move(result).value();
}

core::Value ClrController::CallFunctionDynamic(std::string_view r_class, std::string_view r_function,
                                               const core::Value& r_instance, const core::ObjectArray& r_args) {
    Domain& domain = appDomain();
    Value instance = ValueMarshal::ToManaged(domain, r_instance);
    std::vector<Value> args = ArgumentsOf(domain, r_args);
    return ValueMarshal::ToHost(domain, CallFunction(r_class, r_function, instance, args));
}

core::Value ClrController::Instantiate(std::string_view r_type, const core::ObjectArray& r_args) {
    State& state = TheState();
    Domain& domain = appDomain();
    std::vector<Value> args = ArgumentsOf(domain, r_args);
    TypeHandle type = state.cache.Type(domain, state.assembly, r_type);
    if (!type) {
        ThrowWhenBaseAssemblyMissing("ClrController.Instantiate: ", r_type);
        return {};  // listener components that wake before the load ask too: no line
    }
    bool hasConstructor = false;
    for (platform::clr::MethodHandle method : domain.Methods(type)) {
        const platform::clr::MethodInfo& info = domain.Describe(method);
        if (info.isConstructor && !info.isStatic && info.ParameterCount() == static_cast<int>(args.size())) {
            hasConstructor = true;
            break;
        }
    }
    platform::clr::ManagedRef instance;
    if (hasConstructor) {
        platform::clr::Lease lease(domain);
        auto made = domain.NewObject(type, args);
        if (!made) throw ScriptException(made.error());
        instance = std::move(made).value();
    } else {
        instance = domain.NewUninitialised(type);
        if (!instance) ThrowCannotInstantiate("ClrController.Instantiate: ", r_type);
    }
    return HostSideObjects::Of(domain, instance);
}

void ClrController::ThrowWhenBaseAssemblyMissing(std::string_view r_prefix, std::string_view r_type) {
    State& state = TheState();
    if (!state.assembly) return;
    const std::string missing = appDomain().MissingAssemblyOf(state.assembly, r_type);
    if (!missing.empty())
        throw ScriptException("System.TypeLoadException", std::string(r_prefix) + std::string(r_type) +
                                                              " 无法实例化：其基类所在的程序集 " + missing + " 未加载");
}

void ClrController::ThrowCannotInstantiate(std::string_view r_prefix, std::string_view r_type) {
    ThrowWhenBaseAssemblyMissing(r_prefix, r_type);
    throw ScriptException("System.MissingMethodException",
                          std::string(r_prefix) + std::string(r_type) + " cannot be instantiated");
}

TypeHandle ClrController::GetIType(std::string_view r_className) {
    State& state = TheState();
    return state.cache.Type(appDomain(), state.assembly, r_className);
}

void ClrController::Release() {
    State& state = TheState();
    state.msDll.reset();
    state.msPdb.reset();
}

bool ClrController::IsInterpreted(const Domain& r_domain, TypeHandle r_type) {
    State& state = TheState();
    return r_type && state.assembly && &r_domain == state.appDomain && r_domain.AssemblyOf(r_type) == state.assembly;
}

}  // namespace IL
