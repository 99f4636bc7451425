#include "boot/AssemblyLoader.h"

#include <vector>

#include "listeners/AScriptBehaviourListener.h"
#include "platform/log/Log.h"
#include "scripthost/ClrController.h"
#include "scripthost/HostSideObjects.h"
#include "scripthost/ScriptException.h"
#include "scripthost/ValueMarshal.h"

namespace GAME {

namespace {

struct Loaded {
    platform::clr::Domain* domain = nullptr;
    std::optional<platform::clr::AssemblyHandle> assembly;
};
Loaded& State() {
    static Loaded state;
    return state;
}
platform::clr::Domain& Runtime() {
    Loaded& state = State();
    return state.domain != nullptr ? *state.domain : IL::ClrController::appDomain();
}

constexpr std::string_view kImageName = "DllGameMain.dll";

// The listener components' reflection path (taken when the call table declines to make a twin):
// the twin made here, held as host code holds it, through its adaptor where one serves.
bool CreateListener(const std::string& r_type, core::Value& r_instance, const core::ObjectArray& r_args) {
    if (!State().assembly) return false;
    platform::clr::Domain& domain = Runtime();
    const std::vector<platform::clr::Value> args =
        r_args ? IL::ValueMarshal::ToManaged(domain, *r_args) : std::vector<platform::clr::Value>{};
    std::optional<platform::clr::ManagedRef> made = AssemblyLoader::CreateInstance(r_type, args);
    if (!made || !*made) return false;
    r_instance = IL::HostSideObjects::Of(domain, *made);
    return true;
}

const bool g_listenerPath = (AScriptBehaviourListener::SetReflectionCreator(&CreateListener), true);

}  // namespace

void AssemblyLoader::UseDomain(platform::clr::Domain* r_domain) { State().domain = r_domain; }
void AssemblyLoader::ResetForTesting() { State() = Loaded(); }
bool AssemblyLoader::loaded() { return State().assembly.has_value(); }

void AssemblyLoader::Load(const core::Bytes& r_dlls, const core::Bytes& r_pdbs) {
    if (!r_dlls) {
        platform::log::Error("AssemblyLoader.Load失败 , dll是空的");
        return;
    }
    platform::clr::Domain& domain = Runtime();
    if (r_pdbs) {
        auto withSymbols = domain.LoadAssembly(kImageName, *r_dlls, std::span<const std::uint8_t>(*r_pdbs));
        if (withSymbols) {
            State().assembly = withSymbols.value();
            return;
        }
    }
    auto plain = domain.LoadAssembly(kImageName, *r_dlls, std::nullopt);
    if (plain) {
        State().assembly = plain.value();
        return;
    }
    platform::log::Error(plain.error().Text());
}

std::optional<platform::clr::Value> AssemblyLoader::CallFunction(std::string_view r_class_name,
                                                                 std::string_view r_function_name,
                                                                 const platform::clr::Value& r_instance,
                                                                 std::span<const platform::clr::Value> r_args) {
    Loaded& state = State();
    if (!state.assembly) return std::nullopt;
    platform::clr::Domain& domain = Runtime();
    platform::clr::TypeHandle type = domain.FindType(*state.assembly, r_class_name);
    if (!type) return std::nullopt;
    const bool onInstance = !r_instance.IsNone();
    for (platform::clr::MethodHandle method : domain.Methods(type)) {
        const platform::clr::MethodInfo& info = domain.Describe(method);
        if (info.isConstructor || info.name != r_function_name || info.isStatic == onInstance) continue;
        auto result = domain.Invoke(method, r_instance, r_args);
        if (!result) throw IL::ScriptException(std::move(result).error());
        return std::move(result).value();
    }
    return std::nullopt;
}

bool AssemblyLoader::Contains(platform::clr::TypeHandle r_type) {
    Loaded& state = State();
    return state.assembly && r_type && Runtime().AssemblyOf(r_type) == *state.assembly;
}

std::optional<platform::clr::ManagedRef> AssemblyLoader::CreateInstance(platform::clr::TypeHandle r_type,
                                                                        std::span<const platform::clr::Value> r_args) {
    if (!r_type) return std::nullopt;
    auto made = Runtime().NewObject(r_type, r_args);
    if (!made || made.value().IsNull()) return std::nullopt;
    return std::move(made).value();
}

std::optional<platform::clr::ManagedRef> AssemblyLoader::CreateInstance(std::string_view r_class_name,
                                                                        std::span<const platform::clr::Value> r_args) {
    Loaded& state = State();
    if (!state.assembly) return std::nullopt;
    return CreateInstance(Runtime().FindType(*state.assembly, r_class_name), r_args);
}

}  // namespace GAME
