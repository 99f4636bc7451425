// Call bindings of VORODE.Http: interpreted code's requests go through the host's client and
// complete on the main thread, in a frame, with the record's fields handed to the managed
// callback (the record itself is reset once the callback returns, so it does not cross).
#include <memory>
#include <string>
#include <utility>

#include "content/http/Http.h"
#include "platform/clr/InternalCallTable.h"
#include "scripthost/ClrController.h"
#include "scripthost/ScriptCallback.h"
#include "scripthost/delegates/ManagedDelegates.h"
#include "scripthost/types/TypeWords.h"

namespace VORODE {
namespace {

using platform::clr::ManagedRef;
using Done = IL::Action<IL::words::Text, IL::words::Text, IL::words::Long, IL::words::Text>;

void Get(std::string r_url, ManagedRef r_done, std::int32_t r_timeOut, bool r_log) {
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
    Http::Request(r_url, nullptr, std::move(callback), r_timeOut, r_log);
}

const platform::clr::InternalCallRow g_get{"VORODE.Http::Get", platform::clr::BindInternalCall<&Get>()};

}  // namespace
}  // namespace VORODE
