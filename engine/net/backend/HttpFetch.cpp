// Browser: the emscripten fetch API runs the request; its callbacks come on the main thread and
// leave the answer for Update(), so callers see the same order of events as on the desktop.
#ifdef __EMSCRIPTEN__
#include <emscripten/fetch.h>

#include <cstring>
#include <deque>
#include <memory>

#include "engine/net/Http.h"

namespace engine {
namespace {

struct Job {
    HttpRequest request;
    Http::Callback callback;
    HttpResponse response;
    std::string headerStore;
};

// Needs no lock, as the fetch callbacks and Update share the main thread.
std::deque<std::unique_ptr<Job>> done;
int pending = 0;

void Finish(emscripten_fetch_t* fetch, bool succeeded) {
    // Takes back the job that Send released into userData, so it is freed on every path from here.
    std::unique_ptr<Job> job(static_cast<Job*>(fetch->userData));
    job->response.status = fetch->status;
    // Only status 0 counts as a failed transfer. A 404 arrives through OnError too, but keeps its
    // status and body and leaves error empty, so ok() is false by status alone.
    if (!succeeded && fetch->status == 0) {
        job->response.error = "the request failed or timed out";
    } else if (fetch->numBytes > Http::kMaxBodyBytes) {
        job->response.error = "the answer is over " + std::to_string(Http::kMaxBodyBytes / 1024) + " kB";
    } else {
        job->response.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
    }
    // Closing frees the fetch's data, so the body has to be copied before this.
    emscripten_fetch_close(fetch);
    done.push_back(std::move(job));
}

void OnSuccess(emscripten_fetch_t* fetch) { Finish(fetch, true); }
void OnError(emscripten_fetch_t* fetch) { Finish(fetch, false); }

}  // namespace

void Http::Send(HttpRequest request, Callback callback) {
    // Refused requests count too, because Update takes one off for each job it delivers.
    ++pending;
    auto job = std::make_unique<Job>();
    job->request = std::move(request);
    job->callback = std::move(callback);
    const std::string refused = CheckUrl(job->request.url);
    if (!refused.empty()) {
        job->response.error = refused;
        // Queued rather than called here, so a callback never runs inside Send.
        done.push_back(std::move(job));
        return;
    }
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // Copies at most one byte less than the array holds; the init above zeroed it, so the name
    // stays terminated.
    std::strncpy(attr.requestMethod, job->request.method.c_str(), sizeof(attr.requestMethod) - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(job->request.timeoutSeconds * 1000.f);
    attr.onsuccess = OnSuccess;
    attr.onerror = OnError;
    static const char* headers[] = {"Content-Type", nullptr, nullptr};
    if (job->request.method == "POST") {
        headers[1] = job->request.contentType.c_str();
        attr.requestHeaders = headers;
        attr.requestData = job->request.body.data();
        attr.requestDataSize = job->request.body.size();
    }
    // The running fetch owns the job from here until Finish. Being on the heap, its strings keep
    // their addresses while the fetch uses them.
    Job* raw = job.release();
    attr.userData = raw;
    emscripten_fetch(&attr, raw->request.url.c_str());
}

void Http::Update() {
    std::deque<std::unique_ptr<Job>> finished;
    // A callback may Send a refused request, which appends to done; looping over a separate list
    // keeps the iteration valid and leaves that job for the next Update.
    finished.swap(done);
    for (auto& job : finished) {
        --pending;
        if (job->callback) job->callback(job->response);
    }
}

int Http::pendingCount() { return pending; }

}  // namespace engine
#endif
