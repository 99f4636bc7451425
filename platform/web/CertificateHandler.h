#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace platform::web {

// What a certificate handler is shown of the server's certificate during the TLS handshake.
struct CertificateCheck {
    std::vector<std::uint8_t> certificate;  // the server's certificate, DER
    std::string host;                       // the host name (or address) of the request
    // The standard verdict: the chain leads to a trusted root, every certificate is within its
    // validity period and the certificate names the host.
    bool standardVerdict = false;
};

// A per-request certificate hook. It can only narrow what is trusted: a connection goes ahead
// when the standard validation passes and the handler accepts. The base handler rejects every
// certificate. Called on the network thread; a handler must not change once its request is sent.
class CertificateHandler {
public:
    virtual ~CertificateHandler() = default;
    virtual bool ValidateCertificate(const CertificateCheck& r_check) const;
};

}  // namespace platform::web
