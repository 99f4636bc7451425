#include "platform/engine/BuiltinResources.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <system_error>

#include "platform/device/Device.h"
#include "platform/engine/BundleManifest.h"
#include "platform/engine/FileReadRequest.h"
#include "platform/engine/Player.h"
#include "platform/engine/Prefab.h"
#include "platform/engine/TextAsset.h"

namespace platform::engine {
namespace fs = std::filesystem;
namespace {

// By file path: the assets loaded and not unloaded.
std::map<std::string, std::shared_ptr<Object>>& Cache() {
    static std::map<std::string, std::shared_ptr<Object>> cache;
    return cache;
}

fs::path Root() { return fs::path(device::Current().settings().Get("resources_path")); }

// A resource path as relative steps, or none when it is empty, absolute or climbs.
std::optional<fs::path> Relative(std::string_view r_path, bool r_allowEmpty) {
    if (r_path.empty()) return r_allowEmpty ? std::optional<fs::path>(fs::path()) : std::nullopt;
    const fs::path path(r_path);
    if (path.is_absolute() || path.has_root_name()) return std::nullopt;
    for (const auto& step : path)
        if (step == ".." || step == ".") return std::nullopt;
    return path;
}

const EngineType& TypeOfFile(const fs::path& r_file) {
    if (r_file.extension() == ".manifest") return BundleManifest::StaticType();
    if (r_file.extension() == ".prefab") return Prefab::StaticType();
    return TextAsset::StaticType();
}

std::shared_ptr<Object> Take(const fs::path& r_file) {
    const std::string key = r_file.string();
    auto& cache = Cache();
    if (auto found = cache.find(key); found != cache.end() && found->second->alive()) return found->second;
    FileReadRequest::Outcome read = FileReadRequest::ReadNow(key);
    if (!read.error.empty() || read.bytes->size() != read.length) return nullptr;
    std::shared_ptr<Object> object;
    const std::string name = r_file.stem().string();
    if (&TypeOfFile(r_file) == &BundleManifest::StaticType()) {
        object = BundleManifest::Decode(name, *read.bytes);
    } else if (&TypeOfFile(r_file) == &Prefab::StaticType()) {
        auto prefab = Prefab::Decode(name, *read.bytes);
        // A template names other templates of its own folder.
        std::error_code error;
        const std::string folder = fs::relative(r_file.parent_path(), Root(), error).generic_string();
        if (prefab)
            prefab->SetResolver([folder](std::string_view r_name) {
                const std::string path =
                    folder.empty() || folder == "." ? std::string(r_name) : folder + "/" + std::string(r_name);
                return As<Prefab>(BuiltinResources::Load(path, &Prefab::StaticType()));
            });
        object = prefab;
    } else
        object = std::make_shared<TextAsset>(name, std::move(read.bytes));
    if (object) cache[key] = object;
    return object;
}

bool Fits(const fs::path& r_file, const EngineType* r_type) {
    return r_type == nullptr || TypeOfFile(r_file).Is(*r_type);
}

}  // namespace

std::shared_ptr<Object> BuiltinResources::Load(std::string_view r_path, const EngineType* r_type) {
    auto relative = Relative(r_path, false);
    if (!relative) return nullptr;
    const fs::path target = Root() / *relative;
    const std::string stem = target.filename().string();
    std::error_code error;
    std::vector<fs::path> candidates;
    for (fs::directory_iterator it(target.parent_path(), error), end; !error && it != end; it.increment(error)) {
        const fs::path& file = it->path();
        if (!it->is_regular_file(error)) continue;
        if (file.filename() == stem || (file.stem() == stem && file.has_extension())) candidates.push_back(file);
    }
    std::sort(candidates.begin(), candidates.end());
    for (const auto& file : candidates)
        if (Fits(file, r_type))
            if (auto object = Take(file)) return object;
    return nullptr;
}

std::shared_ptr<ResourceRequest> BuiltinResources::LoadAsync(std::string r_path, const EngineType* r_type) {
    Player* player = Player::Current();
    if (player == nullptr) throw std::logic_error("asynchronous resource loads need the engine player");
    auto request = std::make_shared<ResourceRequest>();
    player->AddJob([request, path = std::move(r_path), r_type] {
        request->Finish(Load(path, r_type));
        return true;
    });
    return request;
}

std::vector<std::shared_ptr<Object>> BuiltinResources::LoadAll(std::string_view r_folder, const EngineType* r_type) {
    std::vector<std::shared_ptr<Object>> assets;
    auto relative = Relative(r_folder, true);
    if (!relative) return assets;
    std::error_code error;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(Root() / *relative, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file(error)) files.push_back(it->path());
    std::sort(files.begin(), files.end());
    for (const auto& file : files)
        if (Fits(file, r_type))
            if (auto object = Take(file)) assets.push_back(std::move(object));
    return assets;
}

void BuiltinResources::UnloadAsset(const std::shared_ptr<Object>& r_asset) {
    if (!Alive(r_asset)) return;
    auto& cache = Cache();
    for (auto it = cache.begin(); it != cache.end(); ++it)
        if (it->second == r_asset) {
            cache.erase(it);
            break;
        }
    r_asset->MarkDestroyed();
}

std::shared_ptr<AsyncOperation> BuiltinResources::UnloadUnusedAssets() {
    Player* player = Player::Current();
    if (player == nullptr) throw std::logic_error("unloading unused assets needs the engine player");
    auto operation = std::make_shared<AsyncOperation>();
    player->AddJob([operation] {
        auto& cache = Cache();
        for (auto it = cache.begin(); it != cache.end();) {
            if (it->second.use_count() == 1) {
                it->second->MarkDestroyed();
                it = cache.erase(it);
            } else {
                ++it;
            }
        }
        operation->Complete();
        return true;
    });
    return operation;
}

void BuiltinResources::ResetForTesting() { Cache().clear(); }

}  // namespace platform::engine
