#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/async/Task.h"
#include "core/lifecycle/Disposable.h"
#include "platform/image/Texture.h"

namespace VORODE {

// Turns image addresses into textures. Loaded textures stay in memory for the run; concurrent
// requests for one address share one load; the raw image bytes are kept in a disk cache
// ("pic" under the persistent-data folder, one file per address named by the MD5 text of the
// address); the web is asked when the disk has nothing that decodes, again every 500 ms while
// retries are wanted and the host has not quit. Only bodies that decode as images are cached.
// Main thread only.
class HttpTextureInstance {
public:
    using TextureCallback = std::function<void(const std::shared_ptr<platform::image::Texture>&)>;

    // One waiter of a load.
    class Callback : public RURIZODEVU::Disposable {
    public:
        Callback(std::optional<core::TaskCompletionSource<std::shared_ptr<platform::image::Texture>>> r_tsk,
                 TextureCallback r_cb)
            : m_tsk(std::move(r_tsk)), m_cb(std::move(r_cb)) {}
        // Completes the task, then calls the callback, inside one guard.
        void SetTexture(const std::shared_ptr<platform::image::Texture>& r_texture);

    protected:
        void OnDispose() override {
            m_tsk.reset();
            m_cb = nullptr;
        }

    private:
        std::optional<core::TaskCompletionSource<std::shared_ptr<platform::image::Texture>>> m_tsk;
        TextureCallback m_cb;
    };

    // r_timeOut in whole seconds (below 1: none). The texture, or none when none could be had.
    static core::Task<std::shared_ptr<platform::image::Texture>> GetTexture(const std::string& r_url, int r_timeOut,
                                                                            bool r_repeatWhenFail);
    static void GetTexture(const std::string& r_url, int r_timeOut, TextureCallback r_callback, bool r_repeatWhenFail);
    static void GetTexture(const std::string& r_url, int r_timeOut, bool r_repeatWhenFail, TextureCallback r_cb,
                           std::optional<core::TaskCompletionSource<std::shared_ptr<platform::image::Texture>>> r_tsk);

    // Makes the "pic" folder and allows web retries again (a restart had stopped them).
    static void OnInitialize();
    static bool abort() { return m_abort; }
    static void SetAbort(bool r_abort) { m_abort = r_abort; }
    static std::string GetPicDirectoryFullName();
    static std::string GetPicFullName(const std::string& r_url);

    // Forgets every loaded texture and waiter (tests; the product never trims the cache).
    static void ResetForTesting();

private:
    static core::Task<void> LoadFromNative(std::string r_url, int r_timeOut, bool r_repeatWhenFail);
    static core::Task<void> LoadImageFromUrlAtTime(std::string r_url, int r_timeOut, bool r_repeatWhenFail);
    static void OnLoadImageFinish(const std::string& r_url, const std::shared_ptr<platform::image::Texture>& r_texture);

    static inline std::unordered_map<std::string, std::shared_ptr<platform::image::Texture>> m_dicImg;
    static inline std::unordered_map<std::string, std::vector<std::shared_ptr<Callback>>> m_dicCallTmp;
    static inline bool m_abort = false;
};

}  // namespace VORODE
