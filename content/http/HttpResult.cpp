#include "content/http/HttpResult.h"

#include "platform/web/WebRequest.h"

namespace VORODE {

std::string HttpResult::ToString() const { return HttpRequestResult::ToString() + ", reply = " + m_reply; }

void HttpResult::FillData(const platform::web::WebRequest* r_downloadHandler) {
    m_reply = r_downloadHandler ? r_downloadHandler->text() : std::string();
}

void HttpResult::OnDispose() {
    m_reply.clear();
    HttpRequestResult::OnDispose();
}

}  // namespace VORODE
