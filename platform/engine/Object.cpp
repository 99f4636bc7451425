/*
 * Holds the static type descriptors and gives each asset class its own, so that type tests can
 * compare addresses.
 */
#include "platform/engine/Object.h"

#include "platform/engine/BundleManifest.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/TextAsset.h"

namespace platform::engine {
namespace {

const EngineType g_object{"Object", nullptr};
const EngineType g_textAsset{"TextAsset", &g_object};
const EngineType g_manifest{"AssetBundleManifest", &g_object};
const EngineType g_prefab{"Prefab", &g_object};

}  // namespace

const EngineType& Object::StaticType() { return g_object; }
const EngineType& TextAsset::StaticType() { return g_textAsset; }
const EngineType& BundleManifest::StaticType() { return g_manifest; }
const EngineType& Prefab::StaticType() { return g_prefab; }

// The match is exact and case-sensitive. A new descriptor has to join this list as well, or its
// name yields nullptr.
const EngineType* EngineType::Find(std::string_view r_name) {
    for (const EngineType* type : {&g_object, &g_textAsset, &g_manifest, &g_prefab})
        if (type->name == r_name) return type;
    return nullptr;
}

}  // namespace platform::engine
