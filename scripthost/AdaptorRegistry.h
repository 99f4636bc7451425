#pragma once

#include <cstddef>
#include <map>
#include <memory>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clr/Handle.h"
#include "scripthost/AdaptorBinding.h"

namespace platform::clr {
class Domain;
}

namespace IL {

// The domain's cross-binding adaptors: each adaptor filed under every host type it adapts, at
// most one adaptor per host type, for the life of the domain. Registration happens during the
// assembly load on the main thread; lookups may come from any thread.
class AdaptorRegistry {
public:
    // Files r_adaptor under its adapted types. A host type that already has an adaptor is refused
    // with a System.ArgumentException (ManagedThrow) and nothing of this adaptor is filed.
    void Register(std::shared_ptr<const AdaptorBinding> r_adaptor);

    // The adaptor filed under a host type's managed name; nullptr when there is none.
    const AdaptorBinding* Find(std::string_view r_hostType) const;
    // The adaptors in registration order.
    std::vector<std::shared_ptr<const AdaptorBinding>> Adaptors() const;
    std::size_t size() const;

    // The adaptor whose host type an interpreted class derives or implements: its base classes,
    // nearest first, then the interfaces each of them declares, in declaration order, each with
    // the interfaces it extends. nullptr when none of them has an adaptor.
    const AdaptorBinding* AdaptorFor(const platform::clr::Domain& r_domain, platform::clr::TypeHandle r_type) const;

    // A runtime type name in the registry's notation: generic arguments in brackets, without
    // spaces ("System.IComparable`1<System.Int32>" gives "System.IComparable`1[System.Int32]").
    static std::string Normalised(std::string_view r_runtimeName);

private:
    mutable std::shared_mutex m_mutex;
    std::vector<std::shared_ptr<const AdaptorBinding>> m_adaptors;
    std::map<std::string, const AdaptorBinding*, std::less<>> m_byHostType;
};

}  // namespace IL
