/*
 * Tests HttpListener with a real HTTP client that blocks on its own thread while the test thread
 * pumps MainThread. The Collect coroutine waits for requests and stores their contexts in a
 * vector; the test then inspects a context and replies to it, or leaves it open. A client's future
 * becomes ready when its request is answered or its connection ends. The order is therefore to
 * start the listener and Collect, browse, pump until the context arrives, and reply before calling
 * get on the future.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "LoopbackServer.h"
#include "platform/async/MainThread.h"
#include "platform/async/Task.h"
#include "platform/core/Log.h"
#include "platform/net/HttpListener.h"

namespace {

using Platform::HttpListener;
using Platform::HttpListenerContext;
using Platform::MainThread;

// What a browser got for one request: none when the connection ended without an answer.
struct Got {
    int status = 0;
    std::string body;
    std::string type;
};

// The future comes from std::async, so its destructor also waits for the client. A test has to
// answer the request or stop the listener, or it hangs until the read timeout.
std::future<std::optional<Got>> Browse(int port, std::string target) {
    return std::async(std::launch::async, [port, target = std::move(target)]() -> std::optional<Got> {
        httplib::Client client("127.0.0.1", port);
        // Longer than the 20 second guard in PumpUntil, so a request held open is not ended by the
        // client first.
        client.set_read_timeout(60, 0);
        auto result = client.Get(target);
        if (!result) return std::nullopt;
        return Got{result->status, result->body, result->get_header_value("Content-Type")};
    });
}

// Pumps the main-thread queue, as frames do, until `done` holds; a wall-clock guard only stops a hung test.
template <typename F>
bool PumpUntil(F done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The condition is checked before pumping, so one that already holds returns true without
    // running a frame.
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        MainThread::Pump(1.0f / 60.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// The coroutine keeps references, not copies, so the listener and the vector must outlive the
// task.
Platform::Task<> Collect(HttpListener& listener, std::vector<std::shared_ptr<HttpListenerContext>>& out, int count) {
    for (int i = 0; i < count; ++i) {
        auto next = listener.GetContext();
        out.push_back(co_await next);
    }
}

class HttpListenerTest : public ::testing::Test {
protected:
    void TearDown() override { Platform::Async::Reset(); }
};

TEST_F(HttpListenerTest, RequestsArriveOneByOneWithTheirQueryDecodedAndAreAnsweredOnce) {
    // Port 0 lets the system choose a free port, which Port() then reports.
    auto listener = HttpListener::Start("127.0.0.1", 0);
    ASSERT_GT(listener->Port(), 0);
    std::vector<std::shared_ptr<HttpListenerContext>> got;
    Platform::Async::Start(Collect(*listener, got, 2));
    auto first = Browse(listener->Port(), "/authorize");
    // Waits for the first request before sending the second, which fixes their order in got.
    ASSERT_TRUE(PumpUntil([&] { return got.size() == 1; }));
    auto second = Browse(listener->Port(), "/token?url_with_fragment=http%3A%2F%2Fh%2Fa%23t%3Dx%26u%3D1&n=a%20b%2Bc");
    ASSERT_TRUE(PumpUntil([&] { return got.size() == 2; }));

    EXPECT_EQ(got[0]->Path(), "/authorize");
    EXPECT_EQ(got[0]->Method(), "GET");
    EXPECT_EQ(got[1]->Path(), "/token");
    // The query must be split before it is decoded: the encoded "%26u%3D1" belongs to this value,
    // and decoding first would turn it into a separate parameter u.
    EXPECT_EQ(got[1]->QueryValue("url_with_fragment"), "http://h/a#t=x&u=1");
    // "%20" becomes a space and "%2B" a literal plus, which must not be turned into a space in a
    // second pass.
    EXPECT_EQ(got[1]->QueryValue("n"), "a b+c");
    EXPECT_EQ(got[1]->QueryValue("missing"), std::nullopt);

    // The first request stayed open while the second came in, so a waiting answer does not block
    // later requests.
    got[0]->Reply("text/html", "<p>page</p>");
    got[0]->Reply("text/plain", "second reply ignored");
    got[1]->Reply("text/plain", "ok");
    const auto page = first.get();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->status, 200);
    EXPECT_EQ(page->body, "<p>page</p>");
    EXPECT_EQ(page->type, "text/html");
    ASSERT_TRUE(second.get());
}

TEST_F(HttpListenerTest, AnUnansweredRequestStaysOpenUntilTheListenerStops) {
    auto listener = HttpListener::Start("127.0.0.1", 0);
    // Kept for the end of the test, where the same port is opened again after the stop.
    const int port = listener->Port();
    std::vector<std::shared_ptr<HttpListenerContext>> got;
    Platform::Async::Start(Collect(*listener, got, 2));
    auto icon = Browse(port, "/favicon.ico");
    ASSERT_TRUE(PumpUntil([&] { return got.size() == 1; }));
    // Lets go of the test's reference to the context, which must not answer or close the request.
    got.clear();  // passed over without an answer
    auto page = Browse(port, "/authorize");
    ASSERT_TRUE(PumpUntil([&] { return got.size() == 1; }));
    got[0]->Reply("text/html", "page");
    ASSERT_TRUE(page.get());
    // Answered later requests do not end the passed-over one.
    EXPECT_EQ(icon.wait_for(std::chrono::seconds(0)), std::future_status::timeout);

    // Without this the get below would block until the client's read timeout.
    listener->Stop();
    const auto iconEnd = icon.get();
    // The connection may close without an answer or with an error status; a normal page is the one
    // result ruled out.
    EXPECT_TRUE(!iconEnd || iconEnd->status != 200);
    // The address is free again for the next sign-in.
    EXPECT_NO_THROW(HttpListener::Start("127.0.0.1", port));
}

TEST_F(HttpListenerTest, ATakenAddressIsAnError) {
    auto first = HttpListener::Start("127.0.0.1", 0);
    PlatformTest::LoopbackServer other;
    other.Start();
    // The port is held once by another HttpListener and once by an unrelated server, and both must
    // be refused.
    for (int port : {first->Port(), other.Port()}) {
        SCOPED_TRACE(port);
        try {
            HttpListener::Start("127.0.0.1", port);
            ADD_FAILURE() << "a second listener took the port";
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find("cannot listen on 127.0.0.1:" + std::to_string(port)),
                      std::string::npos);
        }
    }
}

TEST_F(HttpListenerTest, StoppingEndsAWaitWithAnError) {
    auto listener = HttpListener::Start("127.0.0.1", 0);
    std::vector<std::shared_ptr<HttpListenerContext>> got;
    // In place before the task starts, so the error that ends it is captured.
    Platform::LogCapture log;
    Platform::Async::Start(Collect(*listener, got, 1), "collect");
    listener->Stop();
    // A repeated stop must change nothing; the log below still holds a single error.
    listener->Stop();
    // Collect has no request to return to, so it can only finish through the error that Stop
    // raises in its wait.
    ASSERT_TRUE(PumpUntil([] { return Platform::Async::RunningCount() == 0; }));
    EXPECT_TRUE(got.empty());
    // The error leaves Collect uncaught and is logged once by the async runner.
    EXPECT_EQ(log.Count(Platform::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains("stopped"));
}

}  // namespace
