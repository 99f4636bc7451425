// Call bindings of GAME.CircleImage: the face keeps its component's number.
#include <cstdint>
#include <memory>
#include <string>

#include "listeners/CircleImage.h"
#include "platform/clr/InternalCallTable.h"
#include "platform/clr/ManagedThrow.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "scripthost/HostHandles.h"
#include "scripthost/ManagedSceneObject.h"

namespace GAME {
namespace {

using platform::engine::Ref;

// Turns a component number into the live image, so the bindings below use the result unchecked. An
// unknown number, a Ref that no longer yields its image and a destroyed image all end in the same
// null-reference exception.
CircleImage& Require(std::int64_t r_component) {
    std::shared_ptr<Ref<CircleImage>> ref = IL::HostHandles::Get<Ref<CircleImage>>(r_component);
    CircleImage* image = ref ? ref->Get() : nullptr;
    if (image == nullptr || !image->alive())
        throw platform::clr::ManagedThrow::NullReference("Object reference not set to an instance of an object.");
    return *image;
}

// Zero means the object has no CircleImage. Otherwise a fresh Ref is stored and its number
// returned, which the managed side later hands to Release.
std::int64_t Find(std::int64_t r_gameObject) {
    CircleImage* image = IL::ManagedSceneObject::Require(r_gameObject).GetComponent<CircleImage>();
    if (image == nullptr) return 0;
    return IL::HostHandles::Take(
        std::make_shared<Ref<CircleImage>>(std::static_pointer_cast<CircleImage>(image->shared_from_this())));
}

// One float carries all three settings: 0 is the segment count, 1 the fill fraction, 2 the
// hit-test switch as 1 or 0. The numbering must stay the same as in Set.
float Get(std::int64_t r_component, std::int32_t r_field) {
    CircleImage& image = Require(r_component);
    if (r_field == 0) return static_cast<float>(image.segements);
    if (r_field == 1) return image.showPercent;
    if (r_field == 2) return image.accurateRaycast ? 1.0f : 0.0f;
    throw platform::clr::ManagedThrow::Argument("GAME.CircleImage: no setting " + std::to_string(r_field));
}

void Set(std::int64_t r_component, std::int32_t r_field, float r_value) {
    CircleImage& image = Require(r_component);
    // The cast drops the fraction, so 99.9 stores 99 segments. No range is checked here.
    if (r_field == 0)
        image.segements = static_cast<std::int32_t>(r_value);
    else if (r_field == 1)
        image.showPercent = r_value;
    else if (r_field == 2)
        image.accurateRaycast = r_value != 0.0f;
    else
        throw platform::clr::ManagedThrow::Argument("GAME.CircleImage: no setting " + std::to_string(r_field));
}

bool Hit(std::int64_t r_component, float r_x, float r_y) {
    // The test runs with a null event camera, so the point is passed without one.
    return Require(r_component).IsRaycastLocationValid({r_x, r_y}, nullptr);
}

void Release(std::int64_t r_component) { IL::HostHandles::Release(r_component); }

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_rows[] = {
    {"GAME.CircleImage::Find", BindInternalCall<&Find>()},       {"GAME.CircleImage::Get", BindInternalCall<&Get>()},
    {"GAME.CircleImage::Set", BindInternalCall<&Set>()},         {"GAME.CircleImage::Hit", BindInternalCall<&Hit>()},
    {"GAME.CircleImage::Release", BindInternalCall<&Release>()},
};

}  // namespace
}  // namespace GAME
