#pragma once

#include <string>

#include "content/http/HttpRequestResult.h"

namespace VORODE {

// An HTTP outcome with the response body as text.
class HttpResult : public HttpRequestResult {
public:
    const std::string& reply() const { return m_reply; }
    void SetReply(std::string r_reply) { m_reply = std::move(r_reply); }

    // The base text + ", reply = " + reply
    std::string ToString() const override;
    void FillData(const platform::web::WebRequest* r_downloadHandler) override;

protected:
    void OnDispose() override;

private:
    std::string m_reply;
};

}  // namespace VORODE
