// Call bindings of RURIZODEVU.PersistentObject: the scene object a game service lives on, made to
// survive scene loads and listed with the host's persistent objects.
#include <cstdint>
#include <memory>
#include <string>

#include "core/lifecycle/PersistentObjectManager.h"
#include "platform/clr/InternalCallTable.h"
#include "platform/clr/ManagedThrow.h"
#include "platform/engine/Player.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "scripthost/HostHandles.h"
#include "scripthost/ManagedSceneObject.h"

namespace RURIZODEVU {
namespace {

using IL::ManagedSceneObject;

std::int64_t Make(std::string r_name) {
    platform::engine::Player* player = platform::engine::Player::Current();
    if (player == nullptr || !player->IsMainThread())
        throw platform::clr::ManagedThrow::InvalidOperation(
            r_name + ": a persistent object can only be made on the main thread of a running player");
    platform::engine::SceneObject& object = player->CreateObject(std::move(r_name));
    player->DontDestroyOnLoad(object);
    return ManagedSceneObject::Take(object);
}

void Register(std::int64_t r_gameObject) {
    PersistentObjectManager::Register(ManagedSceneObject::Require(r_gameObject));
}

bool Alive(std::int64_t r_gameObject) {
    auto ref = IL::HostHandles::Get<platform::engine::Ref<platform::engine::SceneObject>>(r_gameObject);
    platform::engine::SceneObject* object = ref ? ref->Get() : nullptr;
    return object != nullptr && object->alive() && !object->destroyRequested();
}

void Destroy(std::int64_t r_gameObject) {
    platform::engine::SceneObject& object = ManagedSceneObject::Require(r_gameObject);
    object.player().Destroy(object);
}

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_rows[] = {
    {"RURIZODEVU.PersistentObjectHost::Make", BindInternalCall<&Make>()},
    {"RURIZODEVU.PersistentObjectHost::Register", BindInternalCall<&Register>()},
    {"RURIZODEVU.PersistentObjectHost::Alive", BindInternalCall<&Alive>()},
    {"RURIZODEVU.PersistentObjectHost::Destroy", BindInternalCall<&Destroy>()},
};

}  // namespace
}  // namespace RURIZODEVU
