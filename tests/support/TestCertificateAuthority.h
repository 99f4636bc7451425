#pragma once

#include <string>

#include "tests/support/TempDir.h"

namespace testsupport {

// A certificate authority made for one test run with the openssl command, and a server
// certificate it signed for 127.0.0.1 and localhost.
class TestCertificateAuthority {
public:
    TestCertificateAuthority();

    const std::string& caFile() const { return m_ca; }
    const std::string& certificateFile() const { return m_certificate; }
    const std::string& keyFile() const { return m_key; }

private:
    TempDir m_dir{"gamehost-ca"};
    std::string m_ca;
    std::string m_certificate;
    std::string m_key;
};

}  // namespace testsupport
