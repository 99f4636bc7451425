/*
 * Checks that an enumerator result implements the interface the host side expects before handing
 * the object on. The test compares names in the registry's notation, not type handles.
 */
#include "adaptors/AdaptorResults.h"

#include <vector>

#include "scripthost/AdaptorRegistry.h"

namespace IL {
namespace {

// The outer loop climbs the base classes; the inner one widens from each class's interfaces to
// those they extend. It goes by index because pending grows inside the loop, which would
// invalidate iterators. r_type's own name is not compared.
bool Implements(const platform::clr::Domain& r_domain, platform::clr::TypeHandle r_type,
                std::string_view r_interfaceName) {
    for (platform::clr::TypeHandle type = r_type; type; type = r_domain.BaseType(type)) {
        std::vector<platform::clr::TypeHandle> pending = r_domain.Interfaces(type);
        for (std::size_t next = 0; next < pending.size(); ++next) {
            if (AdaptorRegistry::Normalised(r_domain.FullName(pending[next])) == r_interfaceName) return true;
            for (platform::clr::TypeHandle extended : r_domain.Interfaces(pending[next])) pending.push_back(extended);
        }
    }
    return false;
}

}  // namespace

platform::clr::ManagedRef AdaptorResults::Enumerator(const platform::clr::Domain& r_domain,
                                                     const platform::clr::Value& r_result,
                                                     std::string_view r_interfaceName) {
    if (r_result.IsNone()) return {};
    const platform::clr::ManagedRef* object = r_result.TryObject();
    if (object == nullptr || !Implements(r_domain, r_domain.TypeOf(*object), r_interfaceName))
        throw ScriptException("System.InvalidCastException", "Specified cast is not valid.");
    return *object;
}

}  // namespace IL
