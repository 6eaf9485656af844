/*
 * Exercises the HTTP client against a small server in the same process: which addresses it
 * accepts, how answers and errors reach the caller, and its limits on size and time. A request
 * goes out with Send, its answer arrives in the background, and the callback runs on the test's
 * thread while WaitIdle waits. Most tests therefore use SendAndWait, which turns this into a plain
 * call that returns the response.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/net/Http.h"

using namespace engine;

namespace {

// A server on 127.0.0.1 with a few routes, on its own thread for one test.
class LocalServer {
public:
    LocalServer() {
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
        server_.Post("/echo", [](const httplib::Request& req, httplib::Response& res) {
            // Returns body and content type joined by a bar, so one comparison shows that both
            // arrived.
            res.set_content(req.body + "|" + req.get_header_value("Content-Type"), "text/plain");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            // One byte over the limit, the smallest body that must be refused.
            res.set_content(std::string(Http::kMaxBodyBytes + 1, 'x'), "text/plain");
        });
        server_.Get("/slow", [](const httplib::Request&, httplib::Response& res) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1500));
            res.set_content("late", "text/plain");
        });
        // The system picks a free port, so parallel runs don't collide. It is bound before the
        // thread starts, and url() can use it from then on.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // The constructor then waits until the server runs, so that neither a request nor the
        // destructor's stop() comes too early.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        // Stop before join: the thread sits in listen_after_bind until the server is stopped, and
        // a std::thread destroyed without a join would end the program.
        server_.stop();
        thread_.join();
    }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
};

HttpResponse SendAndWait(HttpRequest request) {
    HttpResponse got;
    bool called = false;
    // The callback writes to locals by reference, so it has to run before this function returns.
    // WaitIdle is what delivers it, with 10 seconds at most.
    Http::Send(std::move(request), [&](const HttpResponse& r) {
        got = r;
        called = true;
    });
    EXPECT_TRUE(Http::WaitIdle(10));
    EXPECT_TRUE(called);
    return got;
}

}  // namespace

TEST(Http, OnlyHttpsOrLocalPlainHttpIsAllowed) {
    struct Case {
        const char* url;
        bool allowed;
    } cases[] = {
        {"https://example.invalid/config", true},
        {"http://127.0.0.1:8080/x", true},
        {"http://127.0.0.1/x", true},
        {"http://localhost:8080/x", false},
        {"http://127.0.0.1.evil.invalid/x", false},
        {"http://10.0.0.1/x", false},
        {"ftp://127.0.0.1/x", false},
        {"file:///etc/passwd", false},
        {"https:// spaced", false},
        {"https://", false},
        {"https://user@host.invalid/", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(Http::CheckUrl(c.url).empty(), c.allowed) << c.url;
}

TEST(Http, RefusedAddressCallsBackWithTheReasonAndSendsNothing) {
    // The fields are method, address, body, content type and timeout in seconds. A refusal takes
    // the same way back as an answer, through the callback, with status 0 because no server
    // replied.
    const HttpResponse r = SendAndWait({"GET", "http://localhost:1/x", "", "", 1.f});
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.error.find("127.0.0.1"), std::string::npos) << r.error;
}

TEST(Http, GetAndPostArriveAndCallbacksWaitForUpdate) {
    LocalServer server;
    bool called = false;
    HttpRequest get{"GET", server.url("/hello"), "", "", 5.f};
    Http::Send(get, [&](const HttpResponse&) { called = true; });
    // The answer comes in the background; only Update hands it over, on this thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    // By now the local server has had ample time to answer, yet the request still counts as
    // pending: it does so until its callback has run.
    EXPECT_EQ(Http::pendingCount(), 1);
    EXPECT_FALSE(called);
    ASSERT_TRUE(Http::WaitIdle(10));
    EXPECT_TRUE(called);

    // The request can be used again because the first Send was given a copy.
    const HttpResponse hello = SendAndWait(get);
    EXPECT_TRUE(hello.ok());
    EXPECT_EQ(hello.body, "hi");
    const HttpResponse echo = SendAndWait({"POST", server.url("/echo"), "{\"a\":1}", "application/json", 5.f});
    EXPECT_EQ(echo.body, "{\"a\":1}|application/json");
    const HttpResponse missing = SendAndWait({"GET", server.url("/nothing"), "", "", 5.f});
    EXPECT_EQ(missing.status, 404);
    // A 404 is an answer, so error stays empty and only ok() is false. Callers can tell a server's
    // refusal from a request that got no usable answer.
    EXPECT_TRUE(missing.error.empty());
    EXPECT_FALSE(missing.ok());
}

TEST(Http, OversizedSlowAndClosedAnswersAreErrors) {
    LocalServer server;
    const HttpResponse big = SendAndWait({"GET", server.url("/big"), "", "", 5.f});
    EXPECT_FALSE(big.ok());
    // An oversized answer is dropped whole, not cut at the limit, so a caller can't mistake a
    // fragment for the full body.
    EXPECT_TRUE(big.body.empty());
    EXPECT_NE(big.error.find("64 kB"), std::string::npos) << big.error;

    const auto start = std::chrono::steady_clock::now();
    const HttpResponse slow = SendAndWait({"GET", server.url("/slow"), "", "", 0.3f});
    EXPECT_FALSE(slow.ok());
    EXPECT_NE(slow.error.find("no answer within"), std::string::npos) << slow.error;
    // The route sleeps for 1500 ms. Returning within 1400 shows that the client gave up by its own
    // 0.3 second limit and didn't wait for the late answer.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1400));

    // Nothing is expected to listen on port 1, so the connection fails although the address itself
    // is allowed.
    const HttpResponse refused = SendAndWait({"GET", "http://127.0.0.1:1/hello", "", "", 2.f});
    EXPECT_FALSE(refused.ok());
    EXPECT_EQ(refused.status, 0);
    EXPECT_FALSE(refused.error.empty());
}
