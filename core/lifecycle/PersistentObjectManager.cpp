#include "core/lifecycle/PersistentObjectManager.h"

#include <exception>

#include "platform/engine/Player.h"

namespace RURIZODEVU {

std::vector<platform::engine::Ref<platform::engine::SceneObject>>& PersistentObjectManager::List() {
    static std::vector<platform::engine::Ref<platform::engine::SceneObject>> singletons;
    return singletons;
}

void PersistentObjectManager::Register(platform::engine::SceneObject& r_go) {
    List().emplace_back(r_go.shared_from_this());
}

void PersistentObjectManager::Clear() {
    std::vector<platform::engine::Ref<platform::engine::SceneObject>> taken;
    taken.swap(List());
    std::exception_ptr first;
    for (auto& entry : taken) {
        platform::engine::SceneObject* object = entry.Get();
        if (object == nullptr) continue;
        try {
            object->player().Destroy(*object);
        } catch (...) {
            if (!first) first = std::current_exception();
        }
    }
    if (first) std::rethrow_exception(first);
}

std::size_t PersistentObjectManager::Count() { return List().size(); }

}  // namespace RURIZODEVU
