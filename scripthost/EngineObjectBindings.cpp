// Call bindings of Engine.Object and its asset classes: an asset reaches managed code as a number
// in HostHandles (one per face, let go when the face is collected); arrays of assets cross as one
// number that the managed side reads item by item and then lets go.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/clr/Domain.h"
#include "platform/clr/InternalCallTable.h"
#include "platform/clr/ManagedThrow.h"
#include "platform/engine/Object.h"
#include "platform/engine/TextAsset.h"
#include "scripthost/ClrController.h"
#include "scripthost/HostHandles.h"

namespace Engine {
namespace {

using platform::clr::ManagedRef;
using platform::engine::Object;
using Assets = std::vector<std::shared_ptr<Object>>;

std::string TypeOf(std::int64_t r_handle) {
    return std::string(IL::HostHandles::Require<Object>(r_handle)->type().name);
}

std::string Name(std::int64_t r_handle) { return IL::HostHandles::Require<Object>(r_handle)->name(); }

bool Alive(std::int64_t r_handle) { return platform::engine::Alive(IL::HostHandles::Get<Object>(r_handle)); }

bool Same(std::int64_t r_a, std::int64_t r_b) {
    return IL::HostHandles::Get<Object>(r_a) == IL::HostHandles::Get<Object>(r_b);
}

std::int32_t Hash(std::int64_t r_handle) {
    const std::size_t hash = std::hash<const Object*>{}(IL::HostHandles::Get<Object>(r_handle).get());
    return static_cast<std::int32_t>(hash ^ (hash >> 32));
}

std::int32_t ArrayCount(std::int64_t r_array) {
    return static_cast<std::int32_t>(IL::HostHandles::Require<Assets>(r_array)->size());
}

std::int64_t ArrayItem(std::int64_t r_array, std::int32_t r_index) {
    auto assets = IL::HostHandles::Require<Assets>(r_array);
    if (r_index < 0 || static_cast<std::size_t>(r_index) >= assets->size())
        throw platform::clr::ManagedThrow::Argument("Engine.Object: no array item " + std::to_string(r_index));
    const std::shared_ptr<Object>& item = (*assets)[static_cast<std::size_t>(r_index)];
    return item ? IL::HostHandles::Take(item) : 0;
}

void Release(std::int64_t r_handle) { IL::HostHandles::Release(r_handle); }

std::shared_ptr<platform::engine::TextAsset> TextAssetOf(std::int64_t r_handle) {
    auto text = platform::engine::As<platform::engine::TextAsset>(IL::HostHandles::Require<Object>(r_handle));
    if (!text) throw platform::clr::ManagedThrow::InvalidCast("Engine.TextAsset: not a text asset");
    return text;
}

std::string Text(std::int64_t r_handle) { return TextAssetOf(r_handle)->text(); }

ManagedRef Bytes(std::int64_t r_handle) {
    return IL::ClrController::appDomain().NewBytes(TextAssetOf(r_handle)->bytes());
}

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_rows[] = {
    {"Engine.Object::TypeOf", BindInternalCall<&TypeOf>()},
    {"Engine.Object::Name", BindInternalCall<&Name>()},
    {"Engine.Object::Alive", BindInternalCall<&Alive>()},
    {"Engine.Object::Same", BindInternalCall<&Same>()},
    {"Engine.Object::Hash", BindInternalCall<&Hash>()},
    {"Engine.Object::ArrayCount", BindInternalCall<&ArrayCount>()},
    {"Engine.Object::ArrayItem", BindInternalCall<&ArrayItem>()},
    {"Engine.Object::Release", BindInternalCall<&Release>()},
    {"Engine.TextAsset::Text", BindInternalCall<&Text>()},
    {"Engine.TextAsset::Bytes", BindInternalCall<&Bytes>()},
};

}  // namespace
}  // namespace Engine
