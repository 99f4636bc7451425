#include "scripthost/AdaptorInstances.h"

#include <algorithm>

#include "platform/clr/Domain.h"
#include "scripthost/AdaptorRegistry.h"

namespace IL {

std::shared_ptr<AdaptorObject> AdaptorInstances::Of(platform::clr::Domain& r_domain,
                                                    const platform::clr::ManagedRef& r_instance) {
    if (!r_instance) return nullptr;
    const AdaptorBinding* adaptor = m_adaptors.AdaptorFor(r_domain, r_domain.TypeOf(r_instance));
    if (adaptor == nullptr) return nullptr;
    const std::int32_t identity = r_instance.IdentityHash();

    std::scoped_lock lock(m_mutex);
    Bucket& bucket = m_byIdentity[identity];
    for (const std::weak_ptr<AdaptorObject>& entry : bucket)
        if (std::shared_ptr<AdaptorObject> alive = entry.lock(); alive && alive->ILInstance() == r_instance)
            return alive;
    // Made under the lock, so two threads asking for one instance get one object. Making it only
    // records the instance and the domain.
    std::shared_ptr<AdaptorObject> made = adaptor->CreateCLRInstance(r_domain, r_instance);
    if (!made) return nullptr;
    const std::size_t before = bucket.size();
    std::erase_if(bucket, [](const std::weak_ptr<AdaptorObject>& r_entry) { return r_entry.expired(); });
    m_entries -= before - bucket.size();
    bucket.push_back(made);
    ++m_entries;
    // Instance objects that went are found again only in their own bucket; a full sweep now and
    // then keeps the cache in proportion to what is alive.
    if (++m_madeSinceSweep > std::max<std::size_t>(64, m_entries / 2)) Sweep();
    return made;
}

void AdaptorInstances::Bind(const platform::clr::ManagedRef& r_instance,
                            const std::shared_ptr<AdaptorObject>& r_object) {
    if (!r_instance || !r_object) return;
    std::scoped_lock lock(m_mutex);
    Bucket& bucket = m_byIdentity[r_instance.IdentityHash()];
    const std::size_t before = bucket.size();
    std::erase_if(bucket, [&](const std::weak_ptr<AdaptorObject>& r_entry) {
        std::shared_ptr<AdaptorObject> alive = r_entry.lock();
        return !alive || alive->ILInstance() == r_instance;
    });
    m_entries -= before - bucket.size();
    bucket.push_back(r_object);
    ++m_entries;
}

std::size_t AdaptorInstances::LiveCount() const {
    std::scoped_lock lock(m_mutex);
    std::size_t live = 0;
    for (const auto& [identity, bucket] : m_byIdentity)
        live += std::count_if(bucket.begin(), bucket.end(), [](const auto& r_entry) { return !r_entry.expired(); });
    return live;
}

void AdaptorInstances::Sweep() {
    m_entries = 0;
    for (auto it = m_byIdentity.begin(); it != m_byIdentity.end();) {
        std::erase_if(it->second, [](const std::weak_ptr<AdaptorObject>& r_entry) { return r_entry.expired(); });
        m_entries += it->second.size();
        it = it->second.empty() ? m_byIdentity.erase(it) : std::next(it);
    }
    m_madeSinceSweep = 0;
}

}  // namespace IL
