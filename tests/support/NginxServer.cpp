#include "tests/support/NginxServer.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "tests/support/TestCertificateAuthority.h"

namespace testsupport {

int FreeLoopbackPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address));
    socklen_t length = sizeof(address);
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(fd);
    return ntohs(address.sin_port);
}

bool CanConnect(int r_port) {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = htons(static_cast<uint16_t>(r_port));
    bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    ::close(fd);
    return ok;
}

NginxServer::NginxServer(std::string r_root, const TestCertificateAuthority* r_tls) : m_root(std::move(r_root)) {
    for (int attempt = 0; attempt < 5; ++attempt)
        if (TryStart(r_tls)) return;
    throw std::runtime_error("nginx did not start; see " + m_dir.path() + "/error.log");
}

NginxServer::~NginxServer() { Stop(); }

bool NginxServer::TryStart(const TestCertificateAuthority* r_tls) {
    m_port = FreeLoopbackPort();
    m_tlsPort = r_tls ? FreeLoopbackPort() : 0;
    const std::string d = m_dir.path();
    std::string conf;
    if (::geteuid() == 0) conf += "user root;\n";
    conf += "worker_processes 2;\nerror_log " + d + "/error.log;\npid " + d +
            "/nginx.pid;\nevents { worker_connections 2048; }\nhttp {\n  access_log off;\n"
            "  client_body_temp_path " +
            d + "/body;\n  proxy_temp_path " + d +
            "/proxy;\n"
            "  fastcgi_temp_path " +
            d + "/fastcgi;\n  uwsgi_temp_path " + d +
            "/uwsgi;\n"
            "  scgi_temp_path " +
            d +
            "/scgi;\n  default_type application/octet-stream;\n"
            "  sendfile on;\n  tcp_nopush on;\n  keepalive_requests 100000;\n"
            "  server {\n    listen 127.0.0.1:" +
            std::to_string(m_port) + ";\n    root " + m_root + ";\n  }\n";
    if (r_tls)
        conf += "  server {\n    listen 127.0.0.1:" + std::to_string(m_tlsPort) + " ssl;\n    ssl_certificate " +
                r_tls->certificateFile() + ";\n    ssl_certificate_key " + r_tls->keyFile() + ";\n    root " + m_root +
                ";\n  }\n";
    conf += "}\n";
    WriteFile(d + "/nginx.conf", conf);

    pid_t pid = ::fork();
    if (pid == 0) {
        int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
        ::execl("/usr/sbin/nginx", "nginx", "-p", d.c_str(), "-e", (d + "/error.log").c_str(), "-c",
                (d + "/nginx.conf").c_str(), "-g", "daemon off;", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    m_pid = pid;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < deadline) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {  // exited: most likely a port was taken
            m_pid = -1;
            return false;
        }
        if (CanConnect(m_port) && (m_tlsPort == 0 || CanConnect(m_tlsPort))) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Stop();
    return false;
}

void NginxServer::Stop() {
    if (m_pid <= 0) return;
    ::kill(m_pid, SIGTERM);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    m_pid = -1;
}

std::string NginxServer::Url(const std::string& r_path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + "/" + r_path;
}

std::string NginxServer::TlsUrl(const std::string& r_path) const {
    return "https://127.0.0.1:" + std::to_string(m_tlsPort) + "/" + r_path;
}

}  // namespace testsupport
