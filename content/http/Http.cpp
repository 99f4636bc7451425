#include "content/http/Http.h"

#include "content/http/HttpResquestInstance.h"
#include "content/http/HttpTestMode.h"
#include "content/image/HttpTextureInstance.h"
#include "core/events/GameFrameEvent.h"

namespace VORODE {

bool Http::LogFlag(bool r_log) {
    // The test mode is asked whenever `log` is off, whatever the request asks; with `log` on it
    // is not asked at all.
    if (log) return r_log;
    const bool testMode = HttpTestMode::IsTestMode();
    return r_log && testMode;
}

void Http::Request(const std::string& r_url, const platform::web::WebForm* r_form, HttpCallback r_callback,
                   int r_timeOut, bool r_log, std::any r_param) {
    HttpResquestInstance::Async(r_url, r_form, r_timeOut, std::move(r_callback), LogFlag(r_log), std::move(r_param));
}

core::Task<std::shared_ptr<HttpResult>> Http::RequestTask(const std::string& r_url,
                                                          const platform::web::WebForm* r_form, int r_timeOut,
                                                          bool r_log, std::any r_param) {
    return HttpResquestInstance::AsyncTask(r_url, r_form, r_timeOut, LogFlag(r_log), std::move(r_param));
}

std::shared_ptr<HttpCertificateHandler> Http::handler() {
    auto created = std::make_shared<HttpCertificateHandler>();
    created->SetValidateCertificate(!enableCertificate);
    return created;
}

core::Task<std::shared_ptr<platform::image::Texture>> Http::GetTexture(const std::string& r_url, int r_timeOut,
                                                                       bool r_repeatWhenFail) {
    return HttpTextureInstance::GetTexture(r_url, r_timeOut, r_repeatWhenFail);
}

void Http::GetTexture(const std::string& r_url,
                      std::function<void(const std::shared_ptr<platform::image::Texture>&)> r_callback, int r_timeOut,
                      bool r_repeatWhenFail) {
    HttpTextureInstance::GetTexture(r_url, r_timeOut, std::move(r_callback), r_repeatWhenFail);
}

void Http::OnInitialize() {
    HttpTextureInstance::OnInitialize();
    auto& hub = GameFrameEvent::instance();
    hub.AddEvent(GameFrameEvent::EventType::Update, core::Action::FromFunction(&Http::OnUpdate));
    hub.AddEvent(GameFrameEvent::EventType::OnApplicationQuit, core::Action::FromFunction(&Http::OnApplicationQuit));
}

void Http::OnUpdate() { HttpResquestInstance::OnUpdate(); }

void Http::OnApplicationQuit() {
    HttpTextureInstance::SetAbort(true);
    HttpResquestInstance::OnApplicationQuit();
}

}  // namespace VORODE
