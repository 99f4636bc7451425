#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "core/lifecycle/PersistentObject.h"
#include "core/lifecycle/SingletonBase.h"

namespace RURIZODEVU {

// The persistent object that passes the engine's per-frame and fixed-step ticks, and its own
// release, on to every registered Singleton<T>, newest registration first. An entry added during a
// walk is first ticked in the next walk; entries removed during a walk do not disturb those below.
// The calls are not guarded: an exception ends that walk and reaches the engine's report.
class SingletonManager final : public PersistentObject<SingletonManager> {
public:
    static constexpr std::string_view kFullTypeName = "RURIZODEVU.SingletonManager";

    // Called by Singleton<T>::instance (no duplicate check).
    void RegisterSingleton(std::shared_ptr<SingletonBase> r_singleton);
    // Removes every entry for that object (reference identity).
    void UnRegisterSingleton(const SingletonBase* r_singleton);
    // UnRegisterSingleton on the live manager, if there is one; never makes a manager.
    static void UnRegisterFromLive(const SingletonBase* r_singleton);

    std::size_t Count() const { return m_listSingletonInfo.size(); }

protected:
    void OnUpdate() override;
    void OnFixedUpdate() override;
    void OnRelease() override;

private:
    using Member = void (SingletonBase::*)();
    struct SingletonInfo {
        std::string_view type;
        std::shared_ptr<SingletonBase> obj;
        Member onUpdate;
        Member onFiexdUpdate;
        Member onRelease;
    };
    template <Member SingletonInfo::*Which>
    void Walk();

    std::vector<SingletonInfo> m_listSingletonInfo;
};

}  // namespace RURIZODEVU
