#include "content/http/HttpRequestResult.h"

namespace VORODE {

std::string HttpRequestResult::ToString() const { return "url = " + m_url + ",  error = " + m_error; }

void HttpRequestResult::OnDispose() {
    m_url.clear();
    m_error.clear();
    m_response_code = 200;
}

}  // namespace VORODE
