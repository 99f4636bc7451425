#pragma once

#include <sys/types.h>

#include <string>

#include "tests/support/TempDir.h"

namespace testsupport {

class TestCertificateAuthority;

// A real nginx serving a folder on loopback ports chosen at start, with ranges and HEAD as nginx
// gives them, and HTTPS when a certificate authority is given. Runs in the foreground of its own
// process; stopped when the object goes.
class NginxServer {
public:
    explicit NginxServer(std::string r_root, const TestCertificateAuthority* r_tls = nullptr);
    ~NginxServer();
    NginxServer(const NginxServer&) = delete;
    NginxServer& operator=(const NginxServer&) = delete;

    std::string Url(const std::string& r_path) const;     // http://127.0.0.1:port/path
    std::string TlsUrl(const std::string& r_path) const;  // https://127.0.0.1:tlsport/path
    int port() const { return m_port; }
    int tlsPort() const { return m_tlsPort; }
    const std::string& root() const { return m_root; }

private:
    bool TryStart(const TestCertificateAuthority* r_tls);
    void Stop();

    std::string m_root;
    TempDir m_dir{"gamehost-nginx"};
    pid_t m_pid = -1;
    int m_port = 0;
    int m_tlsPort = 0;
};

// A port that was free a moment ago.
int FreeLoopbackPort();
// True once a TCP connection to 127.0.0.1:r_port succeeds.
bool CanConnect(int r_port);

}  // namespace testsupport
