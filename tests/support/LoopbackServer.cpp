/*
 * Provides local endpoints that answer, hang or refuse. The answering server picks its plain or
 * TLS backend at construction, binds a port in Start and then listens on its own thread until the
 * destructor stops and joins it. The other two share a helper that binds a free port: one keeps
 * the socket listening, the other closes it and returns only the address.
 */
#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

namespace zvtest {
namespace {

// A throwaway key and self-signed certificate for "127.0.0.1".
struct SelfSigned {
  EVP_PKEY* key = nullptr;
  X509* cert = nullptr;

  SelfSigned() {
    key = EVP_RSA_gen(2048);
    cert = X509_new();
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), 0);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer equals subject, which makes the certificate self-signed. Signing comes last because
    // the signature covers the fields set above.
    X509_set_issuer_name(cert, name);
    X509_sign(cert, key, EVP_sha256());
  }
  ~SelfSigned() {
    X509_free(cert);
    EVP_PKEY_free(key);
  }
};

int BoundLoopbackSocket(int& port) {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 asks the kernel for a free port, which getsockname reads back below.
  addr.sin_port = 0;
  if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
    if (fd >= 0) close(fd);
    throw std::runtime_error("cannot bind a loopback socket");
  }
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  port = ntohs(addr.sin_port);
  return fd;
}

}  // namespace

LoopbackServer::LoopbackServer(bool tls) : tls_(tls) {
  if (tls) {
    static SelfSigned identity;  // one per test run: key generation is slow
    server_ = std::make_unique<httplib::SSLServer>(identity.cert, identity.key);
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
}

LoopbackServer::~LoopbackServer() {
  server_->stop();
  if (thread_.joinable()) thread_.join();
}

void LoopbackServer::Start() {
  // Binding on the calling thread makes the port known, and a failure throwable, before the thread
  // exists.
  port_ = server_->bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("cannot bind the loopback server");
  thread_ = std::thread([this] { server_->listen_after_bind(); });
  // Bounded wait until the listening thread takes requests.
  for (int i = 0; i < 500 && !server_->is_running(); ++i) {
    // 500 rounds of 2 ms wait about one second at most.
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

std::string LoopbackServer::Url(const std::string& path) const {
  return std::string(tls_ ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_) + path;
}

SilentServer::SilentServer() {
  fd_ = BoundLoopbackSocket(port_);
  // The kernel completes connections into the backlog without accept, so a client connects and
  // then waits for an answer.
  listen(fd_, 4);
}

SilentServer::~SilentServer() {
  close(fd_);
}

std::string SilentServer::Url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::string ClosedPortUrl(const std::string& path) {
  int port = 0;
  const int fd = BoundLoopbackSocket(port);  // bound, never listening: connections are refused
  close(fd);
  return "http://127.0.0.1:" + std::to_string(port) + path;
}

}  // namespace zvtest
