/*
 * Gives splash templates their shared scene handling: Place makes an instance under the canvas,
 * and DestroyObject takes it away again.
 */
#include "boot/SplashTemplate.h"

#include "platform/engine/Player.h"
#include "platform/log/Log.h"

namespace PROGRAM {

using platform::engine::Player;
using platform::engine::SceneObject;

// Null means nothing was created, but only the missing template is logged, not the missing player.
// The caller does not own the returned object and keeps it through RefTo.
SceneObject* SplashTemplate::Place(const std::shared_ptr<platform::engine::Prefab>& r_template, SceneObject* r_canvas) {
    if (!platform::engine::Alive(r_template)) {
        platform::log::Error("splash -> template为空");
        return nullptr;
    }
    Player* player = Player::Current();
    if (player == nullptr) return nullptr;
    SceneObject& object = r_template->Instantiate(*player);
    object.SetParent(r_canvas);
    // Under the canvas the template keeps the placement it was made with, not the one the change
    // of parent would give it.
    const platform::engine::Transform& stored = r_template->root().transform;
    object.transform.localPosition = stored.localPosition;
    object.transform.localScale = stored.localScale;
    object.transform.localEulerAngles = stored.localEulerAngles;
    // Anchored position and size are copied only when both sides are rect transforms.
    if (object.transform.isRectTransform && stored.isRectTransform) {
        object.transform.anchoredPosition3D = stored.anchoredPosition3D;
        object.transform.sizeDelta = stored.sizeDelta;
    }
    return &object;
}

// The reference is emptied even if its object is already gone, so calling this twice does no harm.
void SplashTemplate::DestroyObject(platform::engine::Ref<SceneObject>& r_object) {
    if (SceneObject* object = r_object.Get()) object->player().Destroy(*object);
    r_object.Reset();
}

}  // namespace PROGRAM
