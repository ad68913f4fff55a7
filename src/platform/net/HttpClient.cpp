/*
 * Passes each GET through two hand-offs between the calling thread and one worker. Get puts a
 * request in queued_; Work turns it into a Transfer on a shared curl multi handle, and Finish
 * parks the outcome in finished_ until Deliver moves it into the request. The mutex guards both
 * lists and stop_, and is not held during network work or logging. inFlight_ changes in Get and
 * Deliver without the lock, so both belong on one thread.
 */
#include "platform/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>

#include "platform/engine/Log.h"
#include "platform/engine/World.h"
#include "platform/net/Url.h"
#include "platform/services/PlatformSettings.h"

namespace zv {
namespace {

// How long the worker sleeps in one poll when nothing wakes it; only bounds shutdown latency.
constexpr int kIdlePollMs = 1000;
constexpr int kBusyPollMs = 50;

void GlobalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

long Millis(double seconds) {
  // At least 1, because libcurl reads 0 as no total limit: 2.5 s gives 2500, while 0.0004 s
  // truncates to 0 and becomes 1.
  return std::max(1L, static_cast<long>(seconds * 1000.0));
}

}  // namespace

struct HttpClient::Transfer {
  std::shared_ptr<HttpRequest> request;
  CURL* easy = nullptr;
  std::string body;
  long long maxBody = 0;
  bool overCap = false;
  char error[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
  }

  // Receives the body; refuses (and so aborts the transfer) once it would pass the cap.
  static size_t Write(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // A body of exactly maxBody still fits: with a cap of 10 and 8 bytes held, 2 more are taken
    // and 3 refused. Returning 0 for a non-empty chunk makes curl fail the transfer, and overCap
    // lets Work name the reason.
    if (t->body.size() + bytes > static_cast<size_t>(t->maxBody)) {
      t->overCap = true;
      return 0;
    }
    t->body.append(data, bytes);
    return bytes;
  }
};

HttpClient::HttpClient(HttpLimits limits) : limits_(limits) {
  GlobalInit();
  multi_ = curl_multi_init();
  // Started last, since Work reads multi_ as soon as it runs.
  worker_ = std::thread([this] { Work(); });
}

HttpClient::~HttpClient() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  // Cuts short a poll in progress so the join is quick. The multi handle must outlive the worker,
  // which detaches its remaining transfers on the way out.
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  worker_.join();
  curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// Settings are read when the client is made; later changes do not reach it, and maxRedirects keeps
// its default.
HttpClient& HttpClient::Of(World& world) {
  if (auto* client = world.GetSystem<HttpClient>()) return *client;
  HttpLimits limits;
  if (const auto* settings = world.GetService<PlatformSettings>()) {
    limits.connectTimeout = settings->http.connectTimeout;
    limits.totalTimeout = settings->http.totalTimeout;
    limits.maxBody = settings->http.maxBody;
  }
  return world.AddSystem<HttpClient>(limits);
}

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url) {
  auto request = std::make_shared<HttpRequest>(url);
  // Counted before the address check, since a refused address also passes through finished_ and
  // Deliver takes one off for it.
  ++inFlight_;
  if (!Url::IsHttp(url)) {
    Finish(request, HttpResult{0, "", "not an http or https address"});
    return request;
  }
  {
    std::lock_guard lock(mutex_);
    queued_.push_back(request);
  }
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  return request;
}

void HttpClient::Finish(std::shared_ptr<HttpRequest> request, HttpResult result) {
  {
    std::lock_guard lock(mutex_);
    finished_.emplace_back(std::move(request), std::move(result));
  }
  finishedChanged_.notify_all();
}

bool HttpClient::WaitForAll(double seconds) {
  std::unique_lock lock(mutex_);
  // With three started and one delivered, inFlight_ is 2, so two entries in finished_ end the
  // wait.
  return finishedChanged_.wait_for(lock, std::chrono::duration<double>(seconds),
                                   [this] { return finished_.size() >= inFlight_; });
}

void HttpClient::Deliver() {
  std::vector<std::pair<std::shared_ptr<HttpRequest>, HttpResult>> done;
  {
    std::lock_guard lock(mutex_);
    done.swap(finished_);
  }
  for (auto& [request, result] : done) {
    --inFlight_;
    request->result_ = std::move(result);
    request->done_ = true;
    const HttpResult& r = request->result_;
    log::Service("http GET " + request->url() + " -> " +
                 (r.ok() ? std::to_string(r.status) : "error " + r.error));
  }
}

size_t HttpClient::pending() const {
  return inFlight_;
}

void HttpClient::Work() {
  auto* multi = static_cast<CURLM*>(multi_);
  std::vector<std::unique_ptr<Transfer>> active;
  while (true) {
    std::deque<std::shared_ptr<HttpRequest>> fresh;
    {
      std::lock_guard lock(mutex_);
      if (stop_) break;
      fresh.swap(queued_);
    }
    for (auto& request : fresh) {
      auto t = std::make_unique<Transfer>();
      t->request = std::move(request);
      t->maxBody = limits_.maxBody;
      t->easy = curl_easy_init();
      CURL* e = t->easy;
      curl_easy_setopt(e, CURLOPT_URL, t->request->url().c_str());
      curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
      curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
      curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
      curl_easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(limits_.maxRedirects));
      curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
      curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
      curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(limits_.connectTimeout));
      curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(limits_.totalTimeout));
      // Fails early when the announced length is over the cap; Write counts the bytes when none is
      // announced.
      curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits_.maxBody));
      curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
      curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::Write);
      // The Transfer sits on the heap, so this pointer stays good when its unique_ptr moves into
      // active.
      curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
      curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->error);
      curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
      curl_multi_add_handle(multi, e);
      active.push_back(std::move(t));
    }
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
      if (msg->msg != CURLMSG_DONE) continue;
      Transfer* t = nullptr;
      curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
      HttpResult result;
      // Copied out now, as msg is invalid once the handle is removed below.
      const CURLcode code = msg->data.result;
      if (code == CURLE_OK) {
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &result.status);
        result.body = std::move(t->body);
      } else if (t->overCap || code == CURLE_FILESIZE_EXCEEDED) {
        result.error = "body over " + std::to_string(limits_.maxBody) + " bytes";
      } else {
        result.error = t->error[0] ? t->error : curl_easy_strerror(code);
      }
      // The handle must leave the multi handle before erase_if destroys the Transfer, whose
      // destructor cleans it up.
      curl_multi_remove_handle(multi, t->easy);
      Finish(t->request, std::move(result));
      std::erase_if(active, [t](const auto& a) { return a.get() == t; });
    }
    // A wakeup sent before this call still ends it at once, so a request queued since the swap is
    // not left waiting.
    curl_multi_poll(multi, nullptr, 0, active.empty() ? kIdlePollMs : kBusyPollMs, nullptr);
  }
  for (auto& t : active) curl_multi_remove_handle(multi, t->easy);
}

}  // namespace zv

ZV_PLACE_SYSTEM(zv::HttpClient, kHttp);
