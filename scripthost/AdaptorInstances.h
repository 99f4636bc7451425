#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "platform/clr/ManagedRef.h"
#include "scripthost/AdaptorObject.h"

namespace platform::clr {
class Domain;
}

namespace IL {

class AdaptorRegistry;

// The instance objects the adaptors made for interpreted instances: one per instance for as long
// as host code holds it, so the same interpreted object always reaches host code as the same
// host object (a listener added twice is one listener, a removal finds what was added). Entries
// are weak: the cache keeps neither the instance object nor, through it, the interpreted
// instance alive. Any thread.
class AdaptorInstances {
public:
    explicit AdaptorInstances(const AdaptorRegistry& r_adaptors) : m_adaptors(r_adaptors) {}

    // The instance object for r_instance, made by the adaptor of what its class derives or
    // implements when none is alive; none for a null reference and when no adaptor serves it.
    std::shared_ptr<AdaptorObject> Of(platform::clr::Domain& r_domain, const platform::clr::ManagedRef& r_instance);

    // Makes r_object the instance object of r_instance from now on (a script component added to a
    // scene object is made by the engine, before its instance is bound to it), in place of any
    // other that is alive.
    void Bind(const platform::clr::ManagedRef& r_instance, const std::shared_ptr<AdaptorObject>& r_object);

    // Entries whose instance object is still alive.
    std::size_t LiveCount() const;

private:
    using Bucket = std::vector<std::weak_ptr<AdaptorObject>>;

    // Drops the entries of instance objects that are gone, in every bucket.
    void Sweep();

    const AdaptorRegistry& m_adaptors;
    mutable std::mutex m_mutex;
    std::unordered_map<std::int32_t, Bucket> m_byIdentity;  // by the instance's identity hash
    std::size_t m_entries = 0;
    std::size_t m_madeSinceSweep = 0;
};

}  // namespace IL
