#pragma once
// An HTTP server on 127.0.0.1 at a free port, serving from its own thread while it lives; the
// stand-in for every outside service in tests. With `tls` it speaks HTTPS with a freshly made
// self-signed certificate (which a verifying client must refuse).
//
//   LoopbackServer server;
//   server->Get("/ip", [](const httplib::Request&, httplib::Response& res) {
//     res.set_content("203.0.113.7", "text/plain"); });
//   server.Start();
//   client.Get(server.Url("/ip"));

#include <memory>
#include <string>
#include <thread>

#include <httplib.h>

namespace zvtest {

class LoopbackServer {
 public:
  explicit LoopbackServer(bool tls = false);
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  // Add handlers before Start.
  httplib::Server* operator->() { return server_.get(); }
  void Start();

  [[nodiscard]] int port() const { return port_; }
  // "http://127.0.0.1:<port>" + path (https with tls).
  [[nodiscard]] std::string Url(const std::string& path = "") const;

 private:
  std::unique_ptr<httplib::Server> server_;
  bool tls_ = false;
  int port_ = 0;
  std::thread thread_;
};

// A listening socket on 127.0.0.1 that never accepts or answers: a server that hangs.
class SilentServer {
 public:
  SilentServer();
  ~SilentServer();
  SilentServer(const SilentServer&) = delete;
  SilentServer& operator=(const SilentServer&) = delete;
  [[nodiscard]] std::string Url(const std::string& path = "") const;

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A loopback port nothing listens on (connections are refused).
[[nodiscard]] std::string ClosedPortUrl(const std::string& path = "");

}  // namespace zvtest
