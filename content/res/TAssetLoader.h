#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "content/res/IAssetLoader.h"
#include "core/lifecycle/Disposable.h"
#include "core/lifecycle/Log.h"
#include "platform/engine/RuntimePlatform.h"

namespace VORODE {

// The base of every loader: the log switch, the platform fields and the loader's two kinds of
// log line ("<logName>  :  <text>" through Log). T is the deriving loader and is otherwise unused.
// Loaders live in shared pointers: their asynchronous routines keep them alive until they end.
template <class T>
class TAssetLoader : public RURIZODEVU::Disposable,
                     public IAssetLoader,
                     public std::enable_shared_from_this<TAssetLoader<T>> {
public:
    void Dispose() override { RURIZODEVU::Disposable::Dispose(); }

    bool log() const override { return m_log; }
    void SetLog(bool r_value) override { m_log = r_value; }
    std::int32_t platform() const override { return m_platform; }
    void SetPlatform(std::int32_t r_value) override { m_platform = r_value; }
    const std::string& platformName() const override { return m_platformName; }
    void SetPlatformName(std::string r_value) override { m_platformName = std::move(r_value); }

    using IAssetLoader::Load;
    using IAssetLoader::LoadAll;
    using IAssetLoader::LoadAllAsync;
    using IAssetLoader::LoadAllAsyncTask;
    using IAssetLoader::LoadAsync;
    using IAssetLoader::LoadAsyncTask;

protected:
    TAssetLoader() : m_platform(platform::engine::RuntimePlatform()) {}

    virtual std::string_view logName() const = 0;

    // r_msg makes the text, and is called only while the log switch is on.
    template <class Message>
    void LogInfo(Message&& r_msg) const {
        if (!log()) return;
        if constexpr (std::is_constructible_v<bool, Message>) {
            if (!static_cast<bool>(r_msg)) return;
        }
        RURIZODEVU::Log::Info(std::string(logName()) + "  :  " + std::string(r_msg()));
    }
    void LogInfo(std::nullptr_t) const {}
    // Errors are written whatever the switch says.
    void LogError(std::string_view r_msg) const {
        RURIZODEVU::Log::Error(std::string(logName()) + "  :  " + std::string(r_msg));
    }

    // Keeps the loader alive across an asynchronous routine's suspensions.
    std::shared_ptr<TAssetLoader<T>> Keep() { return this->shared_from_this(); }

private:
    bool m_log = true;
    std::int32_t m_platform;
    std::string m_platformName;
};

}  // namespace VORODE
