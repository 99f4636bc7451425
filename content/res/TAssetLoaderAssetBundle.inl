// The bodies of TAssetLoaderAssetBundle<T> (included by its header).
#pragma once

namespace VORODE {

template <class T>
bool TAssetLoaderAssetBundle<T>::OnInitialize() {
    if (m_mainifest) return true;
    const std::string path = ManifestPath();
    this->LogInfo([&] { return "读取manifest文件 : " + path; });
    const std::string failed = "AssetBundle.OnInitializeAsync失败 , 读取" + path + "失败";
    BundlePtr bundle;
    if (enctryptKey().empty()) {
        if (!FileExists(path)) {
            EngineError(failed);
            return false;
        }
        bundle = Bundle::OpenFile(path);
    } else {
        try {
            platform::engine::FileReadRequest::Outcome read = platform::engine::FileReadRequest::ReadNow(path);
            if (!read.error.empty()) throw core::Exception(read.error);
            if (read.bytes->size() < read.length) {
                EngineError(failed);
                return false;
            }
            bundle = Bundle::OpenMemory(Decrypt(read.bytes));
        } catch (...) {
            EngineError(failed + " , " + core::ExceptionMessage(std::current_exception()));
            return false;
        }
    }
    if (!bundle) {
        this->LogError("读取assetbundle出错, path = " + path);
        return false;
    }
    using platform::engine::BundleManifest;
    m_mainifest = platform::engine::As<BundleManifest>(bundle->GetAsset(kManifestAsset, &BundleManifest::StaticType()));
    bundle->Close(false);
    return true;
}

template <class T>
core::Task<bool> TAssetLoaderAssetBundle<T>::OnInitializeAsync() {
    auto keep = this->Keep();
    if (m_mainifest) co_return true;
    const std::string path = ManifestPath();
    this->LogInfo([&] { return "读取manifest文件 : " + path; });
    const std::string failed = "AssetBundle.OnInitializeAsync失败 , 读取" + path + "失败";
    BundlePtr bundle;
    if (enctryptKey().empty()) {
        if (!FileExists(path)) {
            EngineError(failed);
            co_return false;
        }
        auto open = co_await ZADozodi::GetAwaiter(Bundle::OpenFileAsync(path));
        bundle = open->assetBundle();
    } else {
        std::string error;
        bool shortRead = false;
        try {
            auto read = co_await ZADozodi::GetAwaiter(platform::engine::FileReadRequest::Start(path));
            const auto& outcome = read->outcome();
            if (!outcome.error.empty()) throw core::Exception(outcome.error);
            if (outcome.bytes->size() < outcome.length) {
                shortRead = true;
            } else {
                auto open = co_await ZADozodi::GetAwaiter(Bundle::OpenMemoryAsync(Decrypt(outcome.bytes)));
                bundle = open->assetBundle();
            }
        } catch (...) {
            error = core::ExceptionMessage(std::current_exception());
            bundle = nullptr;
            EngineError(failed + " , " + error);
            co_return false;
        }
        if (shortRead) {
            EngineError(failed);
            co_return false;
        }
    }
    if (!bundle) {
        this->LogError("读取assetbundle出错, path = " + path);
        co_return false;
    }
    using platform::engine::BundleManifest;
    auto asset = co_await ZADozodi::GetAwaiter(
        bundle->GetAssetAsync(std::string(kManifestAsset), &BundleManifest::StaticType()));
    m_mainifest = platform::engine::As<BundleManifest>(asset->asset());
    bundle->Close(false);
    co_return true;
}

template <class T>
std::vector<std::string> TAssetLoaderAssetBundle<T>::GetAllDependencies(const std::string& r_assetBundleName) const {
    if (!m_mainifest) throw core::NullReferenceException("读取" + r_assetBundleName + "的依赖出错, manifest == null");
    std::vector<std::string> list{Slashed(r_assetBundleName)};
    // A set beside the list keeps the walk linear on large manifests; an explicit stack keeps a
    // deep (or hostile) chain of dependencies from exhausting the call stack.
    std::unordered_set<std::string> seen{list.front()};
    struct Step {
        const std::vector<std::string>* names;
        std::size_t next;
    };
    std::vector<Step> stack{{&m_mainifest->Dependencies(list.front()), 0}};
    while (!stack.empty()) {
        Step& step = stack.back();
        if (step.next == step.names->size()) {
            stack.pop_back();
            continue;
        }
        const std::string& name = (*step.names)[step.next++];
        if (!seen.insert(name).second) continue;
        list.push_back(name);
        stack.push_back({&m_mainifest->Dependencies(name), 0});
    }
    return list;
}

template <class T>
void TAssetLoaderAssetBundle<T>::AddCache(const std::string& r_key, BundlePtr r_assetBundle) {
    if (BundlePtr* found = m_caches.Find(r_key)) {
        // A different bundle under the same name would otherwise stay open with nobody to close it.
        if (*found && *found != r_assetBundle) (*found)->Close(false);
        *found = std::move(r_assetBundle);
        return;
    }
    m_caches.TryAdd(r_key, std::move(r_assetBundle));
}

template <class T>
void TAssetLoaderAssetBundle<T>::LoadAssetBundlesByDependencies(const std::string& r_assetBundleName) {
    if (!m_mainifest) {
        this->LogError("读取" + r_assetBundleName + "的依赖出错, manifest == null");
        return;
    }
    const bool plain = enctryptKey().empty();
    for (const std::string& dependence : GetAllDependencies(r_assetBundleName)) {
        if (m_caches.Contains(dependence)) continue;
        const std::optional<std::string> file = BundleFile(dependence);
        BundlePtr bundle;
        if (plain) {
            bool missing = !file;
            if (file) bundle = Bundle::OpenFile(*file, missing);
            if (missing) {
                this->LogError(">>>ab 文件不存在 {" + dependence + "} ");
                continue;
            }
        } else {
            try {
                if (!file) throw core::Exception("Could not find file \"" + dependence + "\"");
                platform::engine::FileReadRequest::Outcome read = platform::engine::FileReadRequest::ReadNow(*file);
                if (!read.error.empty()) throw core::Exception(read.error);
                // A short read would hand half a ciphertext to the cipher: it is a failed open.
                if (read.bytes->size() < read.length)
                    this->LogError(">>>ab 文件读取失败 {" + dependence + "}  :  " + std::to_string(read.bytes->size()) +
                                   " ");
                else
                    bundle = Bundle::OpenMemory(Decrypt(read.bytes));
            } catch (...) {
                EngineError("读取文件出错 : " + dependence + " , " + core::ExceptionMessage(std::current_exception()));
                continue;
            }
        }
        if (!bundle)
            this->LogError(">>>ab 文件读取失败 {" + dependence + "} ");
        else
            AddCache(dependence, std::move(bundle));
    }
}

template <class T>
typename TAssetLoaderAssetBundle<T>::BundlePtr TAssetLoaderAssetBundle<T>::GetAssetBundle(
    const std::string& r_assetBundleName) {
    if (const BundlePtr* found = m_caches.Find(r_assetBundleName)) return *found;
    LoadAssetBundlesByDependencies(r_assetBundleName);
    if (const BundlePtr* found = m_caches.Find(r_assetBundleName)) return *found;
    this->LogError(">>>读取 AssetBundle 失败 {" + r_assetBundleName + "}");
    return nullptr;
}

template <class T>
core::Task<typename TAssetLoaderAssetBundle<T>::BundlePtr> TAssetLoaderAssetBundle<T>::GetAssetBundleAsync(
    std::string r_assetBundleName) {
    auto keep = this->Keep();
    if (const BundlePtr* found = m_caches.Find(r_assetBundleName)) co_return *found;
    co_await LoadAssetBundlesByDependenciesAsync(r_assetBundleName);
    if (const BundlePtr* found = m_caches.Find(r_assetBundleName)) co_return *found;
    this->LogError(">>>读取 AssetBundle 失败 {" + r_assetBundleName + "}");
    co_return nullptr;
}

template <class T>
core::Task<bool> TAssetLoaderAssetBundle<T>::LoadAssetBundlesByDependenciesAsync(std::string r_assetBundleName) {
    auto keep = this->Keep();
    if (!m_mainifest) {
        this->LogError("读取" + r_assetBundleName + "的依赖出错, manifest == null");
        co_return false;
    }
    const std::vector<std::string> dependencies = GetAllDependencies(r_assetBundleName);
    for (const std::string& dependence : dependencies) {
        if (m_caches.Contains(dependence)) continue;
        co_await LoadAssetBundleAsnyc(dependence);
    }
    co_return true;
}

template <class T>
core::Task<typename TAssetLoaderAssetBundle<T>::BundlePtr> TAssetLoaderAssetBundle<T>::LoadAssetBundleAsnyc(
    const std::string& r_dependence) {
    Waiter waiter;
    // Registered before the open starts, so an open that ends at once still finds it.
    if (std::vector<Waiter>* waiters = m_asyncLoadPrepares.Find(r_dependence))
        waiters->push_back(waiter);
    else
        m_asyncLoadPrepares.TryAdd(r_dependence, std::vector<Waiter>{waiter});
    (void)OpenRoutine(r_dependence);
    return waiter.task();
}

template <class T>
core::Task<void> TAssetLoaderAssetBundle<T>::OpenRoutine(std::string r_dependence) {
    auto keep = this->Keep();
    if (std::find(m_asyncLoading.begin(), m_asyncLoading.end(), r_dependence) != m_asyncLoading.end()) co_return;
    m_asyncLoading.push_back(r_dependence);
    const std::optional<std::string> file = BundleFile(r_dependence);
    BundlePtr bundle;
    if (enctryptKey().empty()) {
        if (FileExists(file)) {
            auto open = co_await ZADozodi::GetAwaiter(Bundle::OpenFileAsync(*file));
            bundle = open->assetBundle();
        }
    } else {
        try {
            if (!file) throw core::Exception("Could not find file \"" + r_dependence + "\"");
            auto read = co_await ZADozodi::GetAwaiter(platform::engine::FileReadRequest::Start(*file));
            const auto& outcome = read->outcome();
            if (!outcome.error.empty()) throw core::Exception(outcome.error);
            if (outcome.bytes->size() < outcome.length)
                this->LogError(">>>ab 文件读取失败 {" + r_dependence +
                               "}  :  " + std::to_string(outcome.bytes->size()) + " ");
            else
                bundle = Bundle::OpenMemory(Decrypt(outcome.bytes));
        } catch (...) {
            this->LogError(">>>ab 文件读取失败 {" + r_dependence +
                           "}  :  " + core::ExceptionMessage(std::current_exception()) + " ");
            bundle = nullptr;
        }
    }
    if (!bundle)
        this->LogError(">>>ab 文件读取失败 {" + r_dependence + "} ");
    else
        AddCache(r_dependence, bundle);
    // The name leaves the running list before any waiter resumes: a waiter that asks for the same
    // bundle again at once (a retry after a failure) must start a fresh open, not join this one,
    // which would never complete it.
    std::erase(m_asyncLoading, r_dependence);
    std::vector<Waiter> waiters;
    if (std::vector<Waiter>* found = m_asyncLoadPrepares.Find(r_dependence)) {
        waiters = std::move(*found);
        m_asyncLoadPrepares.Remove(r_dependence);
    }
    for (const Waiter& waiter : waiters) waiter.TrySetResult(bundle);
}

template <class T>
Asset TAssetLoaderAssetBundle<T>::Load(const std::string& r_path, const std::string& r_name,
                                       SystemType r_systemTypeInstance) {
    const std::string bundleName = Slashed(PathToAssetBundleName(r_path));
    this->LogInfo([&] { return ">>Load " + bundleName + "/" + r_name; });
    try {
        BundlePtr bundle = GetAssetBundle(bundleName);
        if (!bundle) {
            this->LogError(">>>ab 文件不存在 " + assetBundlePath() + "/" + bundleName + " -- {" + r_name + "}");
            return nullptr;
        }
        return bundle->GetAsset(r_name, r_systemTypeInstance);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        this->LogError(">>>读取 Exception 失败 " + bundleName + " " + r_name + " {" + core::ExceptionMessage(error) +
                       "} -- {" + core::ExceptionStackTrace(error) + "}");
        return nullptr;
    }
}

template <class T>
AssetArray TAssetLoaderAssetBundle<T>::LoadAll(const std::string& r_path, SystemType r_systemTypeInstance) {
    const std::string bundleName = Slashed(PathToAssetBundleName(r_path));
    this->LogInfo([&] { return ">>LoadAll " + bundleName; });
    try {
        BundlePtr bundle = GetAssetBundle(bundleName);
        if (!bundle) {
            this->LogError(">>>ab 文件不存在 " + assetBundlePath() + "/" + bundleName);
            return nullptr;
        }
        return std::make_shared<std::vector<Asset>>(bundle->GetAllAssets(r_systemTypeInstance));
    } catch (...) {
        this->LogError(ExceptionLine(bundleName, std::current_exception()));
        return nullptr;
    }
}

template <class T>
core::Task<void> TAssetLoaderAssetBundle<T>::LoadAsyncRoutine(std::string r_path, std::string r_name, SystemType r_type,
                                                              AssetCallback r_callback) {
    auto keep = this->Keep();
    const std::string bundleName = Slashed(PathToAssetBundleName(r_path));
    this->LogInfo([&] { return ">>LoadAsync " + bundleName; });
    Asset asset;
    try {
        BundlePtr bundle = co_await GetAssetBundleAsync(bundleName);
        if (!bundle) {
            this->LogError(">>>ab 文件不存在 " + assetBundlePath() + "/" + bundleName);
        } else {
            auto request = co_await ZADozodi::GetAwaiter(bundle->GetAssetAsync(r_name, r_type));
            asset = request->asset();
        }
    } catch (...) {
        this->LogError(ExceptionLine(bundleName, std::current_exception()));
        asset = nullptr;
    }
    // Called once: what the callback throws is reported, and it is not called again.
    if (!r_callback) co_return;
    try {
        r_callback(asset);
    } catch (...) {
        this->LogError(ExceptionLine(bundleName, std::current_exception()));
    }
}

template <class T>
core::Task<void> TAssetLoaderAssetBundle<T>::LoadAllAsyncRoutine(std::string r_path, SystemType r_type,
                                                                 AssetArrayCallback r_callback) {
    auto keep = this->Keep();
    const std::string bundleName = Slashed(PathToAssetBundleName(r_path));
    this->LogInfo([&] { return ">>LoadAll " + bundleName; });
    AssetArray all;
    try {
        BundlePtr bundle = co_await GetAssetBundleAsync(bundleName);
        if (!bundle) {
            this->LogError(">>>ab 文件不存在 " + assetBundlePath() + "/" + bundleName);
        } else {
            auto request = co_await ZADozodi::GetAwaiter(bundle->GetAllAssetsAsync(r_type));
            all = request->allAssets();
        }
    } catch (...) {
        this->LogError(ExceptionLine(bundleName, std::current_exception()));
        all = nullptr;
    }
    if (!r_callback) co_return;
    try {
        r_callback(all);
    } catch (...) {
        this->LogError(ExceptionLine(bundleName, std::current_exception()));
    }
}

template <class T>
bool TAssetLoaderAssetBundle<T>::LoadScene(const std::string& r_path, const std::string&) {
    const std::string bundleName = Slashed(PathToAssetBundleName(r_path));
    this->LogInfo([&] { return ">>LoadScene " + bundleName; });
    BundlePtr bundle = GetAssetBundle(bundleName);
    return bundle && bundle->holdsScenes();
}

template <class T>
core::Task<bool> TAssetLoaderAssetBundle<T>::LoadSceneAsyncTask(const std::string& r_path, const std::string&) {
    auto keep = this->Keep();
    const std::string bundleName = Slashed(PathToAssetBundleName(r_path));
    this->LogInfo([&] { return ">>LoadSceneAsyncTask " + bundleName; });
    BundlePtr bundle = co_await GetAssetBundleAsync(bundleName);
    co_return bundle && bundle->holdsScenes();
}

template <class T>
core::Task<void> TAssetLoaderAssetBundle<T>::LoadSceneAsyncRoutine(std::string r_path, std::string r_name,
                                                                   SceneCallback r_callback) {
    auto keep = this->Keep();
    const bool scenes = co_await LoadSceneAsyncTask(r_path, r_name);
    if (r_callback) r_callback(scenes);
}

template <class T>
void TAssetLoaderAssetBundle<T>::UnloadOne(const std::string& r_name, bool r_unloadAllLoadedObjects) {
    BundlePtr* found = m_caches.Find(r_name);
    if (found == nullptr) return;
    this->LogInfo([&] { return "开始释放assetbundle : " + r_name; });
    if (*found) (*found)->Close(r_unloadAllLoadedObjects);
    m_caches.Remove(r_name);
}

template <class T>
void TAssetLoaderAssetBundle<T>::UnloadAll(bool r_unloadAllLoadedObjects) {
    this->LogInfo([] { return std::string("调用UnloadAll"); });
    m_caches.ForEach([&](const std::string& r_name, BundlePtr& r_bundle) {
        this->LogInfo([&] { return "开始释放assetbundle : " + r_name; });
        if (r_bundle) r_bundle->Close(r_unloadAllLoadedObjects);
    });
    m_caches.Clear();
}

template <class T>
void TAssetLoaderAssetBundle<T>::Unload(const std::string& r_path, bool r_releaseDependencies,
                                        bool r_unloadAllLoadedObjects) {
    this->LogInfo([] { return std::string("调用Unload(string, bool, bool)"); });
    const std::string name = PathToAssetBundleName(r_path);
    if (!r_releaseDependencies) {
        UnloadOne(name, r_unloadAllLoadedObjects);
        return;
    }
    for (const std::string& dependence : GetAllDependencies(name)) UnloadOne(dependence, r_unloadAllLoadedObjects);
}

template <class T>
void TAssetLoaderAssetBundle<T>::Unload(const Selector& r_selector, bool r_unloadAllLoadedObjects) {
    this->LogInfo([] { return std::string("调用Unload(System.Func<string, bool>, bool)"); });
    if (!r_selector) return;
    for (const std::string& name : CachedNames())
        if (r_selector(name)) UnloadOne(name, r_unloadAllLoadedObjects);
}

template <class T>
std::vector<std::string> TAssetLoaderAssetBundle<T>::CachedNames() const {
    std::vector<std::string> names;
    m_caches.AppendKeys(names);
    return names;
}

}  // namespace VORODE
