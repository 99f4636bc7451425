// Call bindings of Engine.Transform and Engine.RectTransform: the faces work on their scene
// object's placement by the scene object's number (ManagedSceneObject); objects reached through
// the hierarchy get numbers of their own, 0 standing for none.
#include <cstdint>
#include <string>

#include "platform/clr/InternalCallTable.h"
#include "platform/clr/ManagedThrow.h"
#include "platform/engine/SceneObject.h"
#include "scripthost/ManagedSceneObject.h"

namespace Engine {
namespace {

using IL::ManagedSceneObject;
using platform::engine::SceneObject;

// The float at r_field of the placement: localPosition, localScale, localEulerAngles and
// anchoredPosition3D take three places each, sizeDelta two.
float* Field(SceneObject& r_object, std::int32_t r_field) {
    platform::engine::Transform& t = r_object.transform;
    platform::engine::Vector3* vectors[] = {&t.localPosition, &t.localScale, &t.localEulerAngles,
                                            &t.anchoredPosition3D};
    if (r_field >= 0 && r_field < 12) {
        platform::engine::Vector3& v = *vectors[r_field / 3];
        float* parts[] = {&v.x, &v.y, &v.z};
        return parts[r_field % 3];
    }
    if (r_field == 12) return &t.sizeDelta.x;
    if (r_field == 13) return &t.sizeDelta.y;
    throw platform::clr::ManagedThrow::Argument("Engine.Transform: no placement value " + std::to_string(r_field));
}

float Get(std::int64_t r_handle, std::int32_t r_field) {
    return *Field(ManagedSceneObject::Require(r_handle), r_field);
}
void Set(std::int64_t r_handle, std::int32_t r_field, float r_value) {
    *Field(ManagedSceneObject::Require(r_handle), r_field) = r_value;
}
bool IsRect(std::int64_t r_handle) { return ManagedSceneObject::Require(r_handle).transform.isRectTransform; }

std::int64_t NumberOf(SceneObject* r_object) {
    return r_object != nullptr && r_object->alive() ? ManagedSceneObject::Take(*r_object) : 0;
}

std::int64_t ParentOf(std::int64_t r_handle) { return NumberOf(ManagedSceneObject::Require(r_handle).parent()); }

// A parent that is the object itself or one of its descendants is ignored, as the engine does.
void SetParentOf(std::int64_t r_handle, std::int64_t r_parent) {
    SceneObject& object = ManagedSceneObject::Require(r_handle);
    object.SetParent(r_parent == 0 ? nullptr : &ManagedSceneObject::Require(r_parent));
}

std::int32_t ChildCount(std::int64_t r_handle) {
    return static_cast<std::int32_t>(ManagedSceneObject::Require(r_handle).children().size());
}

std::int64_t ChildAt(std::int64_t r_handle, std::int32_t r_index) {
    const auto& children = ManagedSceneObject::Require(r_handle).children();
    if (r_index < 0 || static_cast<std::size_t>(r_index) >= children.size()) return 0;
    return NumberOf(children[static_cast<std::size_t>(r_index)]);
}

std::int64_t ChildNamed(std::int64_t r_handle, std::string r_name) {
    return NumberOf(ManagedSceneObject::Require(r_handle).FindChild(r_name));
}

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_rows[] = {
    {"Engine.Transform::Get", BindInternalCall<&Get>()},
    {"Engine.Transform::Set", BindInternalCall<&Set>()},
    {"Engine.Transform::IsRect", BindInternalCall<&IsRect>()},
    {"Engine.Transform::ParentOf", BindInternalCall<&ParentOf>()},
    {"Engine.Transform::SetParentOf", BindInternalCall<&SetParentOf>()},
    {"Engine.Transform::ChildCount", BindInternalCall<&ChildCount>()},
    {"Engine.Transform::ChildAt", BindInternalCall<&ChildAt>()},
    {"Engine.Transform::ChildNamed", BindInternalCall<&ChildNamed>()},
};

}  // namespace
}  // namespace Engine
