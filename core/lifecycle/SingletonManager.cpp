#include "core/lifecycle/SingletonManager.h"

#include <mutex>

namespace RURIZODEVU {

void SingletonManager::RegisterSingleton(std::shared_ptr<SingletonBase> r_singleton) {
    std::string_view type = r_singleton->fullTypeName();
    m_listSingletonInfo.push_back(SingletonInfo{type, std::move(r_singleton), &SingletonBase::OnUpdate,
                                                &SingletonBase::OnFixedUpdate, &SingletonBase::OnRelease});
}

void SingletonManager::UnRegisterSingleton(const SingletonBase* r_singleton) {
    // Entries are owned here, but a released singleton is also kept by SingletonRetirement, so a
    // singleton that unregisters itself during its own tick is never freed under its feet.
    for (std::size_t i = m_listSingletonInfo.size(); i-- > 0;)
        if (m_listSingletonInfo[i].obj.get() == r_singleton)
            m_listSingletonInfo.erase(m_listSingletonInfo.begin() + static_cast<std::ptrdiff_t>(i));
}

void SingletonManager::UnRegisterFromLive(const SingletonBase* r_singleton) {
    if (SingletonManager* live = TryInstance()) live->UnRegisterSingleton(r_singleton);
}

template <SingletonManager::Member SingletonManager::SingletonInfo::*Which>
void SingletonManager::Walk() {
    if (m_listSingletonInfo.empty()) return;
    // Index walk from the newest entry down, reading the list afresh at each index, so removals
    // made by a call leave the entries below it in place and additions wait for the next walk.
    for (std::size_t i = m_listSingletonInfo.size(); i-- > 0;) {
        if (i >= m_listSingletonInfo.size()) {
            if (m_listSingletonInfo.empty()) return;
            i = m_listSingletonInfo.size();
            continue;
        }
        SingletonInfo& entry = m_listSingletonInfo[i];
        Member member = entry.*Which;
        SingletonBase* object = entry.obj.get();
        if (object != nullptr && member != nullptr) (object->*member)();
    }
}

void SingletonManager::OnUpdate() {
    PersistentObject::OnUpdate();
    Walk<&SingletonInfo::onUpdate>();
}

void SingletonManager::OnFixedUpdate() {
    PersistentObject::OnFixedUpdate();
    Walk<&SingletonInfo::onFiexdUpdate>();
}

void SingletonManager::OnRelease() {
    PersistentObject::OnRelease();
    Walk<&SingletonInfo::onRelease>();
}

namespace {
std::mutex g_retiredLock;
std::vector<std::shared_ptr<SingletonBase>>& Retired() {
    static auto* retired = new std::vector<std::shared_ptr<SingletonBase>>();  // outlives static destruction
    return *retired;
}
}  // namespace

void SingletonRetirement::Retire(std::shared_ptr<SingletonBase> r_released) {
    std::scoped_lock lock(g_retiredLock);
    Retired().push_back(std::move(r_released));
}

int SingletonRetirement::RetireAll() {
    std::vector<std::shared_ptr<SingletonBase>> taken;
    {
        std::scoped_lock lock(g_retiredLock);
        taken.swap(Retired());
    }
    for (auto& singleton : taken) singleton->OnRetire();
    return static_cast<int>(taken.size());
}

}  // namespace RURIZODEVU
