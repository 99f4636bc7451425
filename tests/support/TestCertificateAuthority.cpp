#include "tests/support/TestCertificateAuthority.h"

#include <cstdlib>
#include <stdexcept>

namespace testsupport {
namespace {

void Run(const std::string& r_command) {
    if (std::system((r_command + " >/dev/null 2>&1").c_str()) != 0) throw std::runtime_error("failed: " + r_command);
}

}  // namespace

TestCertificateAuthority::TestCertificateAuthority() {
    const std::string d = m_dir.path();
    m_ca = d + "/ca.crt";
    m_certificate = d + "/server.crt";
    m_key = d + "/server.key";
    WriteFile(d + "/server.ext",
              "basicConstraints=CA:FALSE\nkeyUsage=digitalSignature\nextendedKeyUsage=serverAuth\n"
              "subjectAltName=IP:127.0.0.1,DNS:localhost\n");
    const std::string ec = "-newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    Run("openssl req -x509 " + ec + " -keyout " + d + "/ca.key -out " + m_ca +
        " -days 2 -subj /CN=gamehost-test-ca -addext basicConstraints=critical,CA:TRUE"
        " -addext keyUsage=critical,keyCertSign,cRLSign");
    Run("openssl req " + ec + " -keyout " + m_key + " -out " + d + "/server.csr -subj /CN=127.0.0.1");
    Run("openssl x509 -req -in " + d + "/server.csr -CA " + m_ca + " -CAkey " + d + "/ca.key -CAcreateserial -out " +
        m_certificate + " -days 2 -extfile " + d + "/server.ext");
}

}  // namespace testsupport
