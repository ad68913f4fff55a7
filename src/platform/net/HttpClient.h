#pragma once
// HTTP GET over libcurl, off the main thread. Requests run concurrently on one worker thread;
// finished ones are handed back on the main thread at the start of a frame (the scene-activation
// phase), where each writes its log line:
//
//   service http GET <url> -> 200
//   service http GET <url> -> error <why>
//
// A routine waits for one with `co_await request->Completion();`.
//
// Every request: http and https only, redirects too (at most 3); TLS peer and host verification
// on; connect and total time-outs; a body cap enforced while receiving. Limits come from
// platform.json's "http" block.

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/engine/WorldSystem.h"
#include "platform/net/HttpRequest.h"

namespace zv {

struct HttpLimits {
  double connectTimeout = 5;  // seconds
  double totalTimeout = 15;   // seconds
  long long maxBody = 8LL * 1024 * 1024;
  int maxRedirects = 3;
};

class HttpClient : public WorldSystem {
 public:
  explicit HttpClient(HttpLimits limits = {});
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  // The world's client, made on first use with the limits of its platform settings.
  static HttpClient& Of(World& world);

  // Starts a GET of `url`. An address that is not http or https fails without a request.
  std::shared_ptr<HttpRequest> Get(const std::string& url);

  // Hands finished requests back and logs them (the world does this every frame).
  void Deliver();
  // Requests started and not yet handed back.
  [[nodiscard]] size_t pending() const;
  // Blocks until every request started has finished (handed back or not), at most `seconds` of
  // real time; whether they all did.
  bool WaitForAll(double seconds);

  void ActivateScenes(World& world) override { Deliver(); }

  [[nodiscard]] const HttpLimits& limits() const { return limits_; }

 private:
  struct Transfer;

  void Work();
  void Finish(std::shared_ptr<HttpRequest> request, HttpResult result);

  HttpLimits limits_;
  mutable std::mutex mutex_;
  std::deque<std::shared_ptr<HttpRequest>> queued_;  // waiting for the worker
  std::vector<std::pair<std::shared_ptr<HttpRequest>, HttpResult>> finished_;
  std::condition_variable finishedChanged_;
  size_t inFlight_ = 0;  // started, not yet handed back (main thread)
  bool stop_ = false;
  void* multi_ = nullptr;  // CURLM*, owned by the worker once it runs
  std::thread worker_;
};

}  // namespace zv
