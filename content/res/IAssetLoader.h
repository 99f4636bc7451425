#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/async/Task.h"
#include "platform/engine/EngineType.h"
#include "platform/engine/Object.h"

namespace VORODE {

// An asset: an engine object, none when absent. An array of assets is shared; none (a null
// pointer) is told apart from an empty array.
using Asset = std::shared_ptr<platform::engine::Object>;
using AssetArray = std::shared_ptr<std::vector<Asset>>;
template <class TObject>
using TypedArray = std::shared_ptr<std::vector<std::shared_ptr<TObject>>>;
// A run-time type descriptor restricting a load; nullptr for any type.
using SystemType = const platform::engine::EngineType*;

using AssetCallback = std::function<void(const Asset&)>;
using AssetArrayCallback = std::function<void(const AssetArray&)>;
using SceneCallback = std::function<void(bool)>;

// What every asset loader offers. Synchronous loads answer none (or false) when something is
// absent; callback and task forms complete once, on the main thread, with none (or false) on
// failure rather than an exception; an operation a loader does not offer throws. The generic
// forms (templates over an engine asset class with a StaticType()) are the typed forms with the
// class's descriptor, giving the asset only when it is of that class. LoadScene and its
// asynchronous forms make a scene bundle available to the engine's scene loading and answer
// whether it is one; they do not load the scene. Main thread only.
class IAssetLoader {
public:
    virtual ~IAssetLoader() = default;

    // Releases what the loader opened; once only.
    virtual void Dispose() = 0;

    virtual bool OnInitialize() = 0;
    virtual bool log() const = 0;
    virtual void SetLog(bool r_value) = 0;
    virtual std::int32_t platform() const = 0;
    virtual void SetPlatform(std::int32_t r_value) = 0;
    virtual const std::string& platformName() const = 0;
    virtual void SetPlatformName(std::string r_value) = 0;

    virtual Asset Load(const std::string& r_path, const std::string& r_name) = 0;
    virtual Asset Load(const std::string& r_path, const std::string& r_name, SystemType r_systemTypeInstance) = 0;
    virtual void LoadAsync(const std::string& r_path, const std::string& r_name,
                           AssetCallback r_loadFinishCallBack) = 0;
    virtual void LoadAsync(const std::string& r_path, const std::string& r_name, SystemType r_systemTypeInstance,
                           AssetCallback r_loadFinishCallBack) = 0;
    virtual core::Task<Asset> LoadAsyncTask(const std::string& r_path, const std::string& r_name) = 0;
    virtual core::Task<Asset> LoadAsyncTask(const std::string& r_path, const std::string& r_name,
                                            SystemType r_systemTypeInstance) = 0;
    virtual AssetArray LoadAll(const std::string& r_path) = 0;
    virtual AssetArray LoadAll(const std::string& r_path, SystemType r_systemTypeInstance) = 0;
    virtual void LoadAllAsync(const std::string& r_path, AssetArrayCallback r_loadFinishCallBack) = 0;
    virtual void LoadAllAsync(const std::string& r_path, SystemType r_systemTypeInstance,
                              AssetArrayCallback r_loadFinishCallBack) = 0;
    virtual core::Task<AssetArray> LoadAllAsyncTask(const std::string& r_path) = 0;
    virtual core::Task<AssetArray> LoadAllAsyncTask(const std::string& r_path, SystemType r_systemTypeInstance) = 0;
    virtual bool LoadScene(const std::string& r_path, const std::string& r_name) = 0;
    virtual core::Task<bool> LoadSceneAsyncTask(const std::string& r_path, const std::string& r_name) = 0;
    virtual void LoadSceneAsync(const std::string& r_path, const std::string& r_name,
                                SceneCallback r_loadFinishCallBack) = 0;

    template <class TObject>
    std::shared_ptr<TObject> Load(const std::string& r_path, const std::string& r_name) {
        return platform::engine::As<TObject>(Load(r_path, r_name, &TObject::StaticType()));
    }
    template <class TObject>
    void LoadAsync(const std::string& r_path, const std::string& r_name,
                   std::function<void(const std::shared_ptr<TObject>&)> r_loadFinishCallBack) {
        LoadAsync(r_path, r_name, &TObject::StaticType(),
                  [callback = std::move(r_loadFinishCallBack)](const Asset& r_asset) {
                      if (callback) callback(platform::engine::As<TObject>(r_asset));
                  });
    }
    template <class TObject>
    core::Task<std::shared_ptr<TObject>> LoadAsyncTask(const std::string& r_path, const std::string& r_name) {
        return Narrow<std::shared_ptr<TObject>>(
            LoadAsyncTask(r_path, r_name, &TObject::StaticType()),
            [](const Asset& r_asset) { return platform::engine::As<TObject>(r_asset); });
    }
    template <class TObject>
    TypedArray<TObject> LoadAll(const std::string& r_path) {
        return Filter<TObject>(LoadAll(r_path, &TObject::StaticType()));
    }
    template <class TObject>
    void LoadAllAsync(const std::string& r_path, std::function<void(const TypedArray<TObject>&)> r_loadFinishCallBack) {
        LoadAllAsync(r_path, &TObject::StaticType(),
                     [callback = std::move(r_loadFinishCallBack)](const AssetArray& r_all) {
                         if (callback) callback(Filter<TObject>(r_all));
                     });
    }
    template <class TObject>
    core::Task<TypedArray<TObject>> LoadAllAsyncTask(const std::string& r_path) {
        return Narrow<TypedArray<TObject>>(LoadAllAsyncTask(r_path, &TObject::StaticType()),
                                           [](const AssetArray& r_all) { return Filter<TObject>(r_all); });
    }

    // A new array of the elements that are alive TObjects, in order; none for none.
    template <class TObject>
    static TypedArray<TObject> Filter(const AssetArray& r_all) {
        if (!r_all) return nullptr;
        auto typed = std::make_shared<std::vector<std::shared_ptr<TObject>>>();
        for (const Asset& asset : *r_all)
            if (auto object = platform::engine::As<TObject>(asset); platform::engine::Alive(object))
                typed->push_back(std::move(object));
        return typed;
    }

private:
    // The task's result converted; a failure of the source task fails the new one too.
    template <class R, class T, class F>
    static core::Task<R> Narrow(core::Task<T> r_task, F r_convert) {
        core::TaskCompletionSource<R> source;
        r_task.ContinueWith([source, r_convert](const core::Task<T>& r_done) {
            if (r_done.IsFaulted())
                source.TrySetException(r_done.Exception());
            else
                source.TrySetResult(r_convert(r_done.Result()));
        });
        return source.task();
    }
};

}  // namespace VORODE
