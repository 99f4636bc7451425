#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/AsyncOperation.h"
#include "platform/engine/EngineType.h"
#include "platform/engine/Object.h"
#include "platform/engine/ResourceRequest.h"

namespace platform::engine {

// The read-only resources packaged with the app: a folder (the device setting "resources_path")
// whose files are addressed by their path below it without the extension ("Splash/Configures/
// configures" finds Splash/Configures/configures.json). A file ending in ".manifest" is a bundle
// manifest (BundleManifest's encoding), one ending in ".prefab" an object template (Prefab's JSON);
// every other file is a text asset. Resource paths are
// relative and never climb ("..", an absolute path or an empty one find nothing).
//
// A loaded asset stays in the resources' cache, so loading it again gives the same object, until
// it is unloaded: UnloadAsset at once, UnloadUnusedAssets for every cached asset that nothing else
// holds. Unloaded assets read as destroyed. Asynchronous loads complete from the next frame's
// tick. Main thread only.
class BuiltinResources {
public:
    BuiltinResources() = delete;

    // The first matching file (in name order) whose type is r_type or derives from it; none when
    // there is none.
    static std::shared_ptr<Object> Load(std::string_view r_path, const EngineType* r_type = nullptr);
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string r_path, const EngineType* r_type = nullptr);
    // Every resource of the type in the folder and below, in path order ("" is the whole folder).
    static std::vector<std::shared_ptr<Object>> LoadAll(std::string_view r_folder, const EngineType* r_type = nullptr);

    static void UnloadAsset(const std::shared_ptr<Object>& r_asset);
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();

    // Forgets the cache (a test's resources folder goes away with the test).
    static void ResetForTesting();
};

}  // namespace platform::engine
