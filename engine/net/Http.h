#pragma once
#include <cstddef>
#include <functional>
#include <string>

namespace engine {

struct HttpRequest {
    std::string method = "GET";  // "GET" or "POST"
    std::string url;
    std::string body;
    std::string contentType = "application/json";
    float timeoutSeconds = 10.f;
};

struct HttpResponse {
    int status = 0;       // the HTTP status; 0 when no answer came
    std::string body;     // empty when the answer was refused
    std::string error;    // empty on a transfer that completed (whatever its status)
    bool ok() const { return error.empty() && status >= 200 && status < 300; }
};

// Asynchronous HTTP for the services: nothing here blocks a frame. Requests run in the background
// (a worker thread on the desktop, the browser's fetch on the web) and their callbacks run on the
// main thread from Update(), which the game calls once a frame.
// Only https addresses are allowed, and plain http to 127.0.0.1 (local test servers); an answer over
// kMaxBodyBytes is cut off and reported as an error; redirects are not followed.
class Http {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    static constexpr size_t kMaxBodyBytes = 64 * 1024;

    // Empty when the address may be used, else why not.
    static std::string CheckUrl(const std::string& url);

    // Queues the request; a refused address calls back (from the next Update) with the reason.
    static void Send(HttpRequest request, Callback callback);

    // Delivers every finished request's callback; call from the main thread.
    static void Update();

    // Requests sent and not yet delivered.
    static int pendingCount();

    // Pumps Update until nothing is pending or `seconds` passed (tools and tests; never a frame).
    static bool WaitIdle(double seconds);
};

}  // namespace engine
