#pragma once

#include "scripthost/AdaptorInstances.h"
#include "scripthost/AdaptorRegistry.h"
#include "scripthost/delegates/DelegateRegistry.h"

namespace platform::clr {
class Domain;
}

namespace IL {

// What the script host registers with a domain and the domain keeps for its whole life: the
// cross-binding adaptors with the instance objects they made, and the delegate registry. The runtime layer has no place
// for them, so they live beside it, one set per domain, made on first use. Mono's domain never ends; a test's in-memory
// domain that does calls Forget before it goes.
class ScriptRegistries {
public:
    static ScriptRegistries& Of(const platform::clr::Domain& r_domain);
    // The same without making one: nullptr when nothing was registered with r_domain.
    static ScriptRegistries* Find(const platform::clr::Domain& r_domain);
    static void Forget(const platform::clr::Domain& r_domain);

    AdaptorRegistry& adaptors() { return m_adaptors; }
    AdaptorInstances& adaptorInstances() { return m_adaptorInstances; }
    DelegateRegistry& delegates() { return m_delegates; }

private:
    AdaptorRegistry m_adaptors;
    AdaptorInstances m_adaptorInstances{m_adaptors};
    DelegateRegistry m_delegates;
};

}  // namespace IL
