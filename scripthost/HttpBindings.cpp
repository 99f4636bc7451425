// Call bindings of VORODE.Http: interpreted code's requests go through the host's client and
// complete on the main thread, in a frame, with the record's fields handed to the managed
// callback or task (the record itself is reset once completion returns, so it does not cross).
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

#include "content/http/Http.h"
#include "platform/clr/InternalCallTable.h"
#include "platform/clr/ManagedThrow.h"
#include "scripthost/ClrController.h"
#include "scripthost/ManagedTask.h"
#include "scripthost/ScriptCallback.h"
#include "scripthost/delegates/ManagedDelegates.h"
#include "scripthost/types/TypeWords.h"

namespace VORODE {
namespace {

using platform::clr::ManagedRef;
using Done = IL::Action<IL::words::Text, IL::words::Text, IL::words::Long, IL::words::Text>;

// The managed form crosses as its names and values, alternating; none means a GET.
std::optional<platform::web::WebForm> FormOf(const ManagedRef& r_fields) {
    if (!r_fields) return std::nullopt;
    std::optional<std::vector<platform::clr::Value>> items = IL::ClrController::appDomain().ReadArray(r_fields);
    if (!items || items->size() % 2 != 0)
        throw platform::clr::ManagedThrow::InvalidCast("Http: the form's fields are not name and value pairs");
    platform::web::WebForm form;
    for (std::size_t i = 0; i < items->size(); i += 2) {
        const std::string* name = (*items)[i].TryText();
        const std::string* value = (*items)[i + 1].TryText();
        form.AddField(name ? *name : std::string(), value ? *value : std::string());
    }
    return form;
}

void Send(std::string r_url, ManagedRef r_form, ManagedRef r_done, std::int32_t r_timeOut, bool r_log) {
    std::optional<platform::web::WebForm> form = FormOf(r_form);
    HttpCallback callback;
    if (r_done) {
        callback = HttpCallback(
            [done = IL::WrapDelegate<Done>(IL::ClrController::appDomain(), std::move(r_done))](
                const std::shared_ptr<HttpResult>& r_result) {
                IL::ScriptCallback::Run(
                    [&] { done(r_result->url(), r_result->error(), r_result->response_code(), r_result->reply()); });
            },
            "VORODE.Http interpreted callback");
    }
    Http::Request(r_url, form ? &*form : nullptr, std::move(callback), r_timeOut, r_log);
}

// The host's task form: the managed task completes inside the request's completion, so a routine
// awaiting it reads the record's fields before the record is reset.
void SendTask(std::string r_url, ManagedRef r_form, ManagedRef r_complete, std::int32_t r_timeOut, bool r_log) {
    std::optional<platform::web::WebForm> form = FormOf(r_form);
    IL::ManagedTask::Hand<Done>(Http::RequestTask(r_url, form ? &*form : nullptr, r_timeOut, r_log),
                                std::move(r_complete), [](const std::shared_ptr<HttpResult>& r_result) {
                                    return std::make_tuple(r_result->url(), r_result->error(),
                                                           r_result->response_code(), r_result->reply());
                                });
}

bool GetLog() { return Http::log; }
void SetLog(bool r_value) { Http::log = r_value; }
bool GetEnableCertificate() { return Http::enableCertificate; }
void SetEnableCertificate(bool r_value) { Http::enableCertificate = r_value; }

using platform::clr::BindInternalCall;
using platform::clr::InternalCallRow;

const InternalCallRow g_send{"VORODE.Http::Send", BindInternalCall<&Send>()};
const InternalCallRow g_sendTask{"VORODE.Http::SendTask", BindInternalCall<&SendTask>()};
const InternalCallRow g_getLog{"VORODE.Http::GetLog", BindInternalCall<&GetLog>()};
const InternalCallRow g_setLog{"VORODE.Http::SetLog", BindInternalCall<&SetLog>()};
const InternalCallRow g_getEnableCertificate{"VORODE.Http::GetEnableCertificate",
                                             BindInternalCall<&GetEnableCertificate>()};
const InternalCallRow g_setEnableCertificate{"VORODE.Http::SetEnableCertificate",
                                             BindInternalCall<&SetEnableCertificate>()};

}  // namespace
}  // namespace VORODE
