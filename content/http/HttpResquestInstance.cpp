#include "content/http/HttpResquestInstance.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "content/http/Http.h"
#include "content/http/HttpArg.h"
#include "content/http/HttpLogText.h"
#include "core/lifecycle/Log.h"
#include "platform/web/WebRequest.h"

namespace VORODE {
namespace {

template <class Arg>
std::shared_ptr<HttpArg<HttpResult>> MakeArg(const std::string& r_url, bool r_log, std::any r_param) {
    auto arg = std::make_shared<HttpArg<HttpResult>>();
    arg->SetLog(r_log);
    arg->httpResult->SetUrl(r_url);
    arg->httpResult->SetParam(std::move(r_param));
    return arg;
}

}  // namespace

void HttpResquestInstance::Async(const std::string& r_url, const platform::web::WebForm* r_form, int r_timeOut,
                                 HttpCallback r_callback, bool r_log, std::any r_param) {
    auto arg = MakeArg<HttpResult>(r_url, r_log, std::move(r_param));
    if (r_callback) {
        arg->callbackName = r_callback.name();
        arg->callback = [callback = std::move(r_callback)](const std::shared_ptr<HttpResult>& r_result) {
            callback(r_result);
        };
    }
    if (r_form)
        Post(r_form, r_timeOut, arg, r_log);
    else
        Get(r_timeOut, arg, r_log);
}

core::Task<std::shared_ptr<HttpResult>> HttpResquestInstance::AsyncTask(const std::string& r_url,
                                                                        const platform::web::WebForm* r_form,
                                                                        int r_timeOut, bool r_log, std::any r_param) {
    auto arg = MakeArg<HttpResult>(r_url, r_log, std::move(r_param));
    arg->tsk.emplace();
    auto task = arg->tsk->task();
    if (r_form)
        Post(r_form, r_timeOut, arg, r_log);
    else
        Get(r_timeOut, arg, r_log);
    return task;
}

void HttpResquestInstance::Get(int r_timeOut, const std::shared_ptr<RequestArg>& r_httpArg, bool r_log) {
    const std::string url = r_httpArg->result().url();
    if (r_log) RURIZODEVU::Log::Info(HttpLogText::Masked(url));
    Send(platform::web::WebRequest::Get(url), r_timeOut, r_httpArg);
}

void HttpResquestInstance::Post(const platform::web::WebForm* r_form, int r_timeOut,
                                const std::shared_ptr<RequestArg>& r_httpArg, bool r_log) {
    const std::string url = r_httpArg->result().url();
    if (r_log) RURIZODEVU::Log::Info(HttpLogText::Masked(url) + "?" + HttpLogText::Form(r_form));
    Send(platform::web::WebRequest::Post(url, r_form), r_timeOut, r_httpArg);
}

void HttpResquestInstance::Send(std::shared_ptr<platform::web::WebRequest> r_request, int r_timeOut,
                                const std::shared_ptr<RequestArg>& r_httpArg) {
    if (r_request && !Http::enableCertificate) r_request->SetCertificateHandler(Http::handler());
    if (!r_request) {
        r_httpArg->result().SetError("http请求是空的");
        r_httpArg->Complete();
        r_httpArg->Dispose();
        return;
    }
    r_request->SetTimeout(r_timeOut > 0 ? r_timeOut / 1000 : 0);  // whole seconds, cut toward zero
    r_request->Send();
    r_httpArg->SetAsyncOperation(std::move(r_request));
    m_args.push_back(r_httpArg);
}

void HttpResquestInstance::OnUpdate() {
    for (std::size_t i = 0; i < m_args.size();) {
        std::shared_ptr<RequestArg> arg = m_args[i];
        if (!arg->isDone()) {
            ++i;
            continue;
        }
        arg->Complete();
        arg->Dispose();
        // A callback may have changed the list (a quit empties it): remove this entry where it is now.
        if (i < m_args.size() && m_args[i] == arg) {
            m_args.erase(m_args.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            auto it = std::find(m_args.begin(), m_args.end(), arg);
            if (it != m_args.end()) m_args.erase(it);
        }
    }
}

void HttpResquestInstance::OnApplicationQuit() {
    auto args = std::move(m_args);
    m_args.clear();
    for (auto& arg : args) arg->Dispose();
}

}  // namespace VORODE
