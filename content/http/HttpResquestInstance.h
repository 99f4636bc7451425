#pragma once

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "content/http/HttpCallback.h"
#include "content/http/HttpResult.h"
#include "content/http/RequestArg.h"
#include "core/async/Task.h"
#include "platform/web/WebForm.h"

namespace VORODE {

// The requests in flight, in the order they were sent; completed once per frame, in that order,
// at the earliest in the frame after the client finished them. Main thread only.
class HttpResquestInstance {
public:
    static void Async(const std::string& r_url, const platform::web::WebForm* r_form, int r_timeOut,
                      HttpCallback r_callback, bool r_log, std::any r_param);
    static core::Task<std::shared_ptr<HttpResult>> AsyncTask(const std::string& r_url,
                                                             const platform::web::WebForm* r_form, int r_timeOut,
                                                             bool r_log, std::any r_param);
    static void Get(int r_timeOut, const std::shared_ptr<RequestArg>& r_httpArg, bool r_log);
    static void Post(const platform::web::WebForm* r_form, int r_timeOut, const std::shared_ptr<RequestArg>& r_httpArg,
                     bool r_log);
    static void OnUpdate();
    static void OnApplicationQuit();

    static std::size_t PendingCount() { return m_args.size(); }

private:
    static void Send(std::shared_ptr<platform::web::WebRequest> r_request, int r_timeOut,
                     const std::shared_ptr<RequestArg>& r_httpArg);
    static inline std::vector<std::shared_ptr<RequestArg>> m_args;
};

}  // namespace VORODE
