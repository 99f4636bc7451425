#include "scripthost/ScriptRegistries.h"

#include <map>
#include <memory>
#include <mutex>

namespace IL {
namespace {

std::mutex g_mutex;
std::map<const platform::clr::Domain*, std::unique_ptr<ScriptRegistries>>& Table() {
    static auto* table = new std::map<const platform::clr::Domain*, std::unique_ptr<ScriptRegistries>>();
    return *table;  // never destroyed: converted delegates may still look things up at exit
}

}  // namespace

ScriptRegistries& ScriptRegistries::Of(const platform::clr::Domain& r_domain) {
    std::scoped_lock lock(g_mutex);
    std::unique_ptr<ScriptRegistries>& registries = Table()[&r_domain];
    if (!registries) registries = std::make_unique<ScriptRegistries>();
    return *registries;
}

ScriptRegistries* ScriptRegistries::Find(const platform::clr::Domain& r_domain) {
    std::scoped_lock lock(g_mutex);
    auto found = Table().find(&r_domain);
    return found != Table().end() ? found->second.get() : nullptr;
}

void ScriptRegistries::Forget(const platform::clr::Domain& r_domain) {
    std::scoped_lock lock(g_mutex);
    Table().erase(&r_domain);
}

}  // namespace IL
