#pragma once

#include <any>
#include <functional>
#include <memory>
#include <string>

#include "content/http/HttpCallback.h"
#include "content/http/HttpCertificateHandler.h"
#include "content/http/HttpResult.h"
#include "core/async/Task.h"
#include "platform/image/Texture.h"
#include "platform/web/WebForm.h"

namespace VORODE {

// The facade for HTTP requests and remote images. A request is a GET, or a POST of the form when
// one is given; it completes on the main thread in the frame after the client finished it, with
// its HttpResult going to the callback or the task. Failures are results (a non-empty error),
// never exceptions. Main thread only.
//
// Logging: a request logs when its r_log is set and either `log` is on or the build runs in test
// mode. Request bodies and replies reach the log only in test mode, and form fields that carry
// secrets (passwords, tokens, keys, signatures) are masked even then.
class Http {
public:
    static inline bool log = true;                // master switch of request logging
    static inline bool enableCertificate = true;  // false: each request gets an HttpCertificateHandler

    // r_timeOut in milliseconds, sent as whole seconds cut toward zero (999 gives none).
    static void Request(const std::string& r_url, const platform::web::WebForm* r_form, HttpCallback r_callback,
                        int r_timeOut = 6000, bool r_log = false, std::any r_param = {});
    // Completes with the record, never with a failure; a request still in flight at quit never
    // completes. The record is reset right after the awaiting routine's next suspension.
    static core::Task<std::shared_ptr<HttpResult>> RequestTask(const std::string& r_url,
                                                               const platform::web::WebForm* r_form,
                                                               int r_timeOut = 6000, bool r_log = false,
                                                               std::any r_param = {});
    // A new handler with validateCertificate = !enableCertificate.
    static std::shared_ptr<HttpCertificateHandler> handler();

    // Remote images (HttpTextureInstance): r_timeOut in whole seconds.
    static core::Task<std::shared_ptr<platform::image::Texture>> GetTexture(const std::string& r_url, int r_timeOut = 3,
                                                                            bool r_repeatWhenFail = true);
    static void GetTexture(const std::string& r_url,
                           std::function<void(const std::shared_ptr<platform::image::Texture>&)> r_callback,
                           int r_timeOut = 3, bool r_repeatWhenFail = true);

    // Start-up hook: the image cache's folder, then the per-frame and quit hooks on the
    // frame-event hub.
    static void OnInitialize();
    static void OnUpdate();
    static void OnApplicationQuit();

private:
    // Whether this request logs: r_log, while `log` is on or the build runs in test mode.
    static bool LogFlag(bool r_log);
};

}  // namespace VORODE
