#include "content/http/HttpCertificateHandler.h"

namespace VORODE {

bool HttpCertificateHandler::ValidateCertificate(const platform::web::CertificateCheck& r_check) const {
    if (m_validateCertificate) return r_check.standardVerdict;
    return CertificateHandler::ValidateCertificate(r_check);
}

}  // namespace VORODE
