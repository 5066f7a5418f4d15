/*
 * Sends HttpRequest calls to small servers on the loopback address and checks what the caller gets
 * back. A request runs in the background while the test thread pumps MainThread, and its result
 * becomes visible through such a pump. The tests therefore start a server, send the request, pump
 * until it is done and then read the Response. They cover the outcomes Success, ProtocolError,
 * ConnectionError and Aborted, and what a POST puts on the wire.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackServer.h"
#include "platform/async/MainThread.h"
#include "platform/async/Task.h"
#include "platform/net/HttpClient.h"

namespace {

using Platform::HttpOutcome;
using Platform::HttpRequest;
using Platform::MainThread;

// Pumps the main-thread queue (as the engine's frames do) until the request is done; the number of pumps.
int PumpUntilDone(const HttpRequest& request, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    // The limit ends the loop without reporting a failure, so callers have to assert IsDone before
    // they read the response.
    const auto end = std::chrono::steady_clock::now() + limit;
    int pumps = 0;
    while (!request.IsDone() && std::chrono::steady_clock::now() < end) {
        MainThread::Pump(1.0f / 60.0f);
        ++pumps;
        // Gives the background work time to run and keeps the loop from spinning.
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return pumps;
}

class HttpClientTest : public ::testing::Test {
protected:
    // The async state is static, so it is reset to keep one test's leftovers out of the next.
    void TearDown() override { Platform::Async::Reset(); }
};

TEST_F(HttpClientTest, SuccessHandsTheBodyBackAtAPump) {
    PlatformTest::LoopbackServer server;
    server.Get("/time", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(R"({"time":1700000000000})", "application/json");
    });
    server.Start();
    auto request = HttpRequest::Get("127.0.0.1", server.Port(), "/time");
    EXPECT_EQ(request->Name(), "time");
    // Holds even if the server has already answered, since no pump has run yet.
    EXPECT_FALSE(request->IsDone());  // the answer never arrives inside Get
    PumpUntilDone(*request);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Response().outcome, HttpOutcome::Success);
    EXPECT_EQ(request->Response().status, 200);
    EXPECT_EQ(request->Response().body, R"({"time":1700000000000})");
    EXPECT_TRUE(request->Response().error.empty());
}

TEST_F(HttpClientTest, AnErrorStatusIsAProtocolErrorWithItsStatusLine) {
    PlatformTest::LoopbackServer server;
    server.Get("/time", [](const httplib::Request&, httplib::Response& res) {
        res.status = 503;
        res.set_content("down for maintenance", "text/plain");
    });
    server.Start();
    // The path has no leading slash here but still reaches the "/time" handler.
    auto request = HttpRequest::Get("127.0.0.1", server.Port(), "time");
    PumpUntilDone(*request);
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Response().outcome, HttpOutcome::ProtocolError);
    EXPECT_EQ(request->Response().status, 503);
    EXPECT_EQ(request->Response().error, "HTTP/1.1 503 Service Unavailable");
    // The body is handed over with an error status too, so callers can read the server's
    // explanation.
    EXPECT_EQ(request->Response().body, "down for maintenance");
}

TEST_F(HttpClientTest, RefusedDroppedAndGarbledAnswersAreConnectionErrors) {
    struct Case {
        const char* name;
        std::string reply;  // for the raw server; unused for the refused port
        bool refused;
    };
    // Three ways to get no valid HTTP answer: nobody listening, an empty reply, and bytes that
    // cannot be parsed.
    for (const Case& c : {Case{"refused", "", true}, Case{"dropped", "", false},
                          Case{"garbled", "garbage that is not HTTP\r\n\r\n", false}}) {
        SCOPED_TRACE(c.name);
        // Declared outside the if so that the server lives until the request has finished.
        std::unique_ptr<PlatformTest::RawLoopbackServer> raw;
        int port = PlatformTest::ClosedLoopbackPort();
        if (!c.refused) {
            raw = std::make_unique<PlatformTest::RawLoopbackServer>(c.reply);
            port = raw->Port();
        }
        auto request = HttpRequest::Get("127.0.0.1", port, "/time");
        PumpUntilDone(*request);
        ASSERT_TRUE(request->IsDone());
        EXPECT_EQ(request->Response().outcome, HttpOutcome::ConnectionError);
        // No status line was read, so the status stays 0 and the error text carries the reason.
        EXPECT_EQ(request->Response().status, 0);
        EXPECT_FALSE(request->Response().error.empty());
    }
}

TEST_F(HttpClientTest, ASlowReplyNeverHoldsUpAFrame) {
    PlatformTest::LoopbackServer server;
    server.Get("/time", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        res.set_content(R"({"time":5})", "application/json");
    });
    server.Start();
    auto request = HttpRequest::Get("127.0.0.1", server.Port(), "/time");
    const auto start = std::chrono::steady_clock::now();
    MainThread::Pump(1.0f / 60.0f);  // one frame while the service thinks
    // The handler sleeps for 300 ms, so a pump that waited for the reply would overrun this limit.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(100));
    EXPECT_FALSE(request->IsDone());
    const int pumps = PumpUntilDone(*request);
    // With 2 ms of sleep per pump, up to about 150 fit into the 300 ms; asking for more than 10
    // leaves room for a slow machine.
    EXPECT_GT(pumps, 10);  // frames went on meanwhile
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Response().body, R"({"time":5})");
}

TEST_F(HttpClientTest, AbortEndsAWaitingRequestAsAborted) {
    PlatformTest::LoopbackServer server;
    server.Get("/time", [](const httplib::Request&, httplib::Response& res) {
        std::this_thread::sleep_for(std::chrono::milliseconds(600));
        res.set_content("late", "text/plain");
    });
    server.Start();
    auto request = HttpRequest::Get("127.0.0.1", server.Port(), "/time");
    // Gives the request time to reach the handler, so that Abort meets one that is waiting for its
    // answer.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    request->Abort();
    // The abort comes at about 100 ms and pumping ends by about 500 ms, while the handler answers
    // after 600 ms. A finished request can therefore only be the result of the abort.
    PumpUntilDone(*request, std::chrono::milliseconds(400));  // well before the answer
    ASSERT_TRUE(request->IsDone());
    EXPECT_EQ(request->Response().outcome, HttpOutcome::Aborted);
}

TEST_F(HttpClientTest, TheNameIsTheLastPathSegment) {
    // The query and the trailing slash are dropped before the last segment is taken. The port is
    // closed because the name does not depend on an answer.
    auto request = HttpRequest::Get("127.0.0.1", PlatformTest::ClosedLoopbackPort(), "/api/v2/time/?x=1");
    EXPECT_EQ(request->Name(), "time");
    // Lets the request end before the fixture resets the async state.
    PumpUntilDone(*request);
}

TEST_F(HttpClientTest, APostSendsItsHeadersAndBodyAsGivenAndReadsTheWholeReply) {
    struct Seen {
        std::string authorization, arg, type, length, body;
        bool hasType = false;
    };
    // The handler runs on a server thread, so access to seen is locked. Both are declared before
    // the server and thus outlive it.
    std::mutex mutex;
    std::vector<Seen> seen;
    PlatformTest::LoopbackServer server;
    server.Server().Post("/2/files/upload", [&](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard lock(mutex);
        // The values fill Seen by position, so their order must match its members. has_header is
        // recorded separately because a missing header also reads as an empty string.
        seen.push_back({req.get_header_value("Authorization"), req.get_header_value("Dropbox-API-Arg"),
                        req.get_header_value("Content-Type"), req.get_header_value("Content-Length"), req.body,
                        req.has_header("Content-Type")});
        res.status = 409;
        res.set_header("X-Request-Id", "r1");
        res.set_content(R"({"error_summary":"path/conflict"})", "application/json");
    });
    server.Start();
    const std::string base = "http://127.0.0.1:" + std::to_string(server.Port());
    struct Case {
        std::string body, type;
    };
    for (const Case& c : {Case{"", ""}, Case{R"({"width":5})", "application/octet-stream"}}) {
        SCOPED_TRACE(c.type);
        // The base ends in a slash and the path has none in front; the Url check below expects a
        // single slash between them.
        auto request = HttpRequest::Post(base + "/", "2/files/upload",
                                         {{"Authorization", "Bearer t"}, {"Dropbox-API-Arg", R"({"path": "/a"})"}},
                                         c.body, c.type);
        EXPECT_EQ(request->Url(), base + "/2/files/upload");
        PumpUntilDone(*request);
        ASSERT_TRUE(request->IsDone());
        const auto& response = request->Response();
        EXPECT_EQ(response.outcome, HttpOutcome::ProtocolError);
        EXPECT_EQ(response.status, 409);
        EXPECT_EQ(response.reason, "Conflict");
        EXPECT_EQ(response.body, R"({"error_summary":"path/conflict"})");
        // Summary holds the status line and the reply headers, which callers may need for
        // diagnosis.
        EXPECT_NE(response.Summary().find("409 Conflict\n"), std::string::npos);
        EXPECT_NE(response.Summary().find("X-Request-Id: r1"), std::string::npos);
    }
    std::lock_guard lock(mutex);
    // Fatal on a wrong count, because the checks below index both entries.
    ASSERT_EQ(seen.size(), 2u);
    for (const Seen& s : seen) {
        EXPECT_EQ(s.authorization, "Bearer t");
        // Quotes and the space inside the header value must arrive unchanged.
        EXPECT_EQ(s.arg, R"({"path": "/a"})");
    }
    EXPECT_FALSE(seen[0].hasType);  // an empty body goes out as zero bytes of no type
    EXPECT_EQ(seen[0].length, "0");
    EXPECT_EQ(seen[0].body, "");
    EXPECT_EQ(seen[1].type, "application/octet-stream");
    EXPECT_EQ(seen[1].body, R"({"width":5})");
}

}  // namespace
