// HTTP GET against loopback servers: results, log lines, the limits every request keeps, and a
// routine that waits for a reply while frames go on.

#include "platform/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/World.h"
#include "support/LoopbackServer.h"
#include "support/TestWorld.h"

namespace {

using zvtest::LoopbackServer;

// Hands finished requests back until none is left, for at most `seconds` of wall time.
bool Settle(zv::HttpClient& client, double seconds = 10) {
  // A steady clock, so that a change of the system time can neither cut the wait short nor stretch
  // it.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (client.pending() > 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    client.Deliver();
  }
  // Asks the client again instead of looking at the clock, so a request handed back in the very
  // last pass still counts as settled.
  return client.pending() == 0;
}

// The total limit is shorter than the connect limit, so a server that accepts and then says
// nothing is cut off after 0.5 s. The cap of 1000 bytes lies between the small replies, which must
// pass, and the 4000 and 5000 byte ones, which must not.
zv::HttpLimits ShortLimits() {
  zv::HttpLimits limits;
  limits.connectTimeout = 2;
  limits.totalTimeout = 0.5;
  limits.maxBody = 1000;
  return limits;
}

class HttpClientTest : public ::testing::Test {
 protected:
  // Every route is registered before Start, so no request can meet a half-filled table.
  void SetUp() override {
    server_->Get("/hello", [](const httplib::Request&, httplib::Response& res) {
      res.set_content("hi there", "text/plain");
    });
    server_->Get("/missing", [](const httplib::Request&, httplib::Response& res) {
      res.status = 404;
      res.set_content("{\"error\":true}", "application/json");
    });
    // Two redirects lead from here to /hello, which is within the limit of three.
    server_->Get("/hop1", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/hop2");
    });
    server_->Get("/hop2", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/hello");
    });
    // Points at itself, so the redirects run out whatever the limit is.
    server_->Get("/loop", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("/loop");
    });
    server_->Get("/other-scheme", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("ftp://127.0.0.1/file");
    });
    server_->Get("/file-scheme", [](const httplib::Request&, httplib::Response& res) {
      res.set_redirect("file:///etc/passwd");
    });
    server_->Get("/big", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(std::string(5000, 'x'), "text/plain");
    });
    // No length announced: the cap has to hold while the bytes arrive.
    server_->Get("/big-stream", [](const httplib::Request&, httplib::Response& res) {
      res.set_chunked_content_provider("text/plain", [](size_t, httplib::DataSink& sink) {
        const std::string chunk(400, 'y');
        // Ten chunks of 400 bytes make 4000 in all; the third one, at 1200, crosses the cap of
        // 1000.
        for (int i = 0; i < 10; ++i) sink.write(chunk.data(), chunk.size());
        sink.done();
        return true;
      });
    });
    server_.Start();
  }

  // Members are destroyed in reverse order: the client goes first, while its server still exists,
  // and the log capture outlives both.
  zv::LogCapture log_;
  LoopbackServer server_;
  zv::HttpClient client_{ShortLimits()};
};

TEST_F(HttpClientTest, ReplyBodyStatusAndLogLine) {
  auto request = client_.Get(server_.Url("/hello"));
  // The test counts on a request finishing no earlier than the Deliver calls in Settle, so even an
  // instant reply must not show up here.
  EXPECT_FALSE(request->done());
  ASSERT_TRUE(Settle(client_));
  ASSERT_TRUE(request->done());
  EXPECT_TRUE(request->result().ok()) << request->result().error;
  EXPECT_EQ(request->result().status, 200);
  EXPECT_EQ(request->result().body, "hi there");
  EXPECT_TRUE(log_.Has(zv::LogLevel::Service, "http GET " + server_.Url("/hello") + " -> 200"))
      << log_.Dump();
}

TEST_F(HttpClientTest, AnErrorStatusIsAReplyWithItsBody) {
  auto request = client_.Get(server_.Url("/missing"));
  ASSERT_TRUE(Settle(client_));
  // ok() tells whether a reply came back, not whether its status was a success. Callers that care
  // about a 404 have to look at the status themselves.
  EXPECT_TRUE(request->result().ok());
  EXPECT_EQ(request->result().status, 404);
  EXPECT_EQ(request->result().body, "{\"error\":true}");
}

TEST_F(HttpClientTest, FollowsUpToThreeRedirects) {
  auto request = client_.Get(server_.Url("/hop1"));
  ASSERT_TRUE(Settle(client_));
  EXPECT_EQ(request->result().status, 200) << request->result().error;
  EXPECT_EQ(request->result().body, "hi there");
}

TEST_F(HttpClientTest, ManyRequestsAtOnceAllComeBack) {
  // The test server's short listen queue can drop a connection attempt, which is retried after a
  // second: this client waits long enough for that.
  zv::HttpLimits patient = ShortLimits();
  // Still below the 10 s that Settle waits, so a request that gets stuck ends with its own
  // time-out error before Settle gives up.
  patient.totalTimeout = 8;
  zv::HttpClient client(patient);
  std::vector<std::shared_ptr<zv::HttpRequest>> requests;
  for (int i = 0; i < 8; ++i) requests.push_back(client.Get(server_.Url("/hello")));
  ASSERT_TRUE(Settle(client));
  for (const auto& r : requests) EXPECT_EQ(r->result().body, "hi there");
}

struct Failure {
  const char* what;
  const char* path;
  // A fragment of the message, not all of it. "edirect" leaves off the first letter so that either
  // capitalisation matches.
  const char* errorContains;
};

// Adds only the parameter interface, since the fixture already brings the ::testing::Test base;
// TestWithParam would bring in a second one.
class HttpClientRefuses : public HttpClientTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(HttpClientRefuses, WithAnErrorAndNoBody) {
  const Failure& f = GetParam();
  auto request = client_.Get(server_.Url(f.path));
  ASSERT_TRUE(Settle(client_));
  const zv::HttpResult& r = request->result();
  EXPECT_FALSE(r.ok()) << f.what;
  EXPECT_NE(r.error.find(f.errorContains), std::string::npos) << f.what << ": " << r.error;
  // Holds for /big-stream as well, where part of the body may have arrived before the cap was hit:
  // a failed request must not hand out a fragment.
  EXPECT_EQ(r.body, "") << f.what;
  EXPECT_TRUE(
      log_.Has(zv::LogLevel::Service, "http GET " + server_.Url(f.path) + " -> error " + r.error))
      << log_.Dump();
}

INSTANTIATE_TEST_SUITE_P(
    Limits, HttpClientRefuses,
    ::testing::Values(Failure{"redirect to ftp", "/other-scheme", "ftp"},
                      Failure{"redirect to a local file", "/file-scheme", "file"},
                      Failure{"endless redirects", "/loop", "edirect"},
                      Failure{"announced body over the cap", "/big", "body over 1000 bytes"},
                      Failure{"streamed body over the cap", "/big-stream",
                              "body over 1000 bytes"}));

TEST(HttpClient, OnlyHttpAndHttpsAddressesAreRequested) {
  zv::LogCapture log;
  zv::HttpClient client(ShortLimits());
  // A refused address still yields a request with a result, so callers handle it like any other
  // failure. The last entry has the right scheme but no host.
  for (const char* url : {"file:///etc/passwd", "ftp://127.0.0.1/x", "gopher://a", "", "http://"}) {
    auto request = client.Get(url);
    ASSERT_TRUE(Settle(client));
    EXPECT_EQ(request->result().error, "not an http or https address") << url;
  }
}

TEST(HttpClient, RefusedConnectionAndSilentServerFail) {
  zv::LogCapture log;
  zv::HttpClient client(ShortLimits());
  zvtest::SilentServer silent;
  auto refused = client.Get(zvtest::ClosedPortUrl("/x"));
  auto hanging = client.Get(silent.Url("/x"));
  // Taken after both requests have been started, so the time measured covers the wait for the two
  // together.
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(Settle(client));
  const double took =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_FALSE(refused->result().ok());
  EXPECT_NE(refused->result().error.find("onnect"), std::string::npos) << refused->result().error;
  EXPECT_FALSE(hanging->result().ok());
  EXPECT_NE(hanging->result().error.find("imed out"), std::string::npos) << hanging->result().error;
  // Well above the 0.5 s limit to allow for a slow machine, yet below the 10 s after which Settle
  // itself would give up.
  EXPECT_LT(took, 5.0) << "the total time-out of 0.5 s did not end the request";
}

TEST(HttpClient, AnUntrustedCertificateIsRefused) {
  zv::LogCapture log;
  LoopbackServer server(true);
  server->Get("/hello", [](const httplib::Request&, httplib::Response& res) {
    res.set_content("secret", "text/plain");
  });
  server.Start();
  // The refusal comes from the handshake, not from a clock: the limits are wide enough that a
  // loaded machine still gets that far before any time-out.
  zv::HttpLimits limits = ShortLimits();
  limits.connectTimeout = 60;
  limits.totalTimeout = 60;
  zv::HttpClient client(limits);
  auto request = client.Get(server.Url("/hello"));
  // Waits longer than the 60 s limits, so that a time-out would appear as the request's own error
  // in the checks below, not as a failed Settle.
  ASSERT_TRUE(Settle(client, 120));
  EXPECT_FALSE(request->result().ok());
  EXPECT_NE(request->result().error.find("certificate"), std::string::npos)
      << request->result().error;
  EXPECT_EQ(request->result().body, "");
}

// Waits in a routine for one reply and keeps it.
class HttpWaiter : public zv::Behaviour {
 public:
  std::string url;
  std::string body;
  int framesWaited = 0;
  bool finished = false;

  // The url has to be set before this call, because the routine reads it when it makes the
  // request.
  void Fetch() { StartRoutine(Run()); }

 private:
  zv::Routine Run() {
    // Uses the client that belongs to the current world. The test never calls Deliver on it, so
    // running frames must be enough to bring the reply in.
    auto request = zv::HttpClient::Of(zv::World::Current()).Get(url);
    while (!request->done()) {
      ++framesWaited;
      co_await zv::NextFrame();
    }
    // The request is already done here, so this also checks that awaiting a finished request
    // resumes the routine instead of hanging.
    co_await request->Completion();
    body = request->result().body;
    // Set last, so whoever sees it true also finds the body in place.
    finished = true;
  }
};

TEST(HttpClient, ARoutineWaitsForTheReplyWhileFramesRun) {
  zv::LogCapture log;
  LoopbackServer server;
  server->Get("/slow", [](const httplib::Request&, httplib::Response& res) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    res.set_content("late", "text/plain");
  });
  server.Start();
  // Declared after the server and so destroyed before it: the world and its routine are gone by
  // the time the server goes.
  zvtest::TestWorld tw;
  auto* waiter = tw->CreateGameObject("Waiter")->AddComponent<HttpWaiter>();
  waiter->url = server.Url("/slow");
  waiter->Fetch();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The reply comes in real time, not in frame time, so the loop is bounded by the clock and
  // pauses briefly between frames.
  while (!waiter->finished && std::chrono::steady_clock::now() < deadline) {
    tw.Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(waiter->finished);
  EXPECT_EQ(waiter->body, "late");
  // The server holds the reply for 100 ms while the loop pauses only about 2 ms a frame, so many
  // frames should pass. A Get that blocked until the reply came would leave the count at 0.
  EXPECT_GT(waiter->framesWaited, 1) << "the main loop stood still while the request ran";
}

}  // namespace
