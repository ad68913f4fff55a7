#pragma once
// One HTTP GET: what was asked, and once done, what came back. Shared between the caller, who
// waits for it in a routine, and the client's worker thread, which fills it in. The result is
// only read on the main thread once done() holds; done() turns true in the frame phase where the
// client hands finished requests back (before routines run).

#include <atomic>
#include <string>

#include "platform/engine/Routine.h"

namespace zv {

struct HttpResult {
  long status = 0;    // the HTTP status of the last response; 0 when none arrived
  std::string body;   // the body of the last response (after redirects)
  std::string error;  // why the request failed; empty when a response arrived

  [[nodiscard]] bool ok() const { return error.empty(); }
};

class HttpRequest {
 public:
  explicit HttpRequest(std::string url) : url_(std::move(url)) {}

  [[nodiscard]] const std::string& url() const { return url_; }
  [[nodiscard]] bool done() const { return done_; }
  // Valid once done().
  [[nodiscard]] const HttpResult& result() const { return result_; }

  // For a routine: co_await request->Completion();
  [[nodiscard]] auto Completion() const {
    return Until([this] { return done_; });
  }

 private:
  friend class HttpClient;

  std::string url_;
  HttpResult result_;
  bool done_ = false;  // main thread only
};

}  // namespace zv
