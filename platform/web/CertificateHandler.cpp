#include "platform/web/CertificateHandler.h"

namespace platform::web {

bool CertificateHandler::ValidateCertificate(const CertificateCheck&) const { return false; }

}  // namespace platform::web
