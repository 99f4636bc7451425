#pragma once

#include "platform/web/CertificateHandler.h"

namespace VORODE {

// The certificate check attached to each request while Http::enableCertificate is false. With
// validateCertificate it gives the standard verdict (chain to a trusted root, validity period,
// host name); without, the base handler's answer, which rejects. It never accepts more than the
// standard validation does.
class HttpCertificateHandler final : public platform::web::CertificateHandler {
public:
    bool validateCertificate() const { return m_validateCertificate; }
    void SetValidateCertificate(bool r_value) { m_validateCertificate = r_value; }

    bool ValidateCertificate(const platform::web::CertificateCheck& r_check) const override;

private:
    bool m_validateCertificate = false;
};

}  // namespace VORODE
