// Desktop: one worker thread runs the transfers with libcurl, one at a time in the order sent;
// finished ones wait in a list that Update() hands to their callbacks on the main thread.
#ifndef __EMSCRIPTEN__
#include <curl/curl.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/Http.h"

namespace engine {
namespace {

struct Job {
    HttpRequest request;
    Http::Callback callback;
    HttpResponse response;
};

// Lives on Perform's stack for one transfer; both curl callbacks reach it through their user
// pointer.
struct Transfer {
    std::string body;
    bool overCap = false;
    const std::atomic<bool>* stopping = nullptr;
};

size_t OnData(char* data, size_t size, size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const size_t bytes = size * count;
    // Tested before appending, so body never grows past the cap: with 65000 bytes held, a chunk of
    // 1000 would make 66000, over 65536, and is dropped whole.
    if (transfer->body.size() + bytes > Http::kMaxBodyBytes) {
        transfer->overCap = true;
        return 0;  // aborts the transfer
    }
    transfer->body.append(data, bytes);
    return bytes;
}

// A nonzero result makes libcurl abort, so shutdown need not wait for a slow transfer to reach its
// timeout.
int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;
}

class Worker {
public:
    ~Worker() {
        {
            // Setting the flag under the mutex keeps the worker from missing the wake-up between
            // testing its condition and going to sleep.
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        // The join comes before the global cleanup because the worker may still be inside curl.
        // Jobs still queued are dropped without a callback.
        if (thread_.joinable()) thread_.join();
        if (curlReady_) curl_global_cleanup();
    }

    void Push(Job job) {
        std::lock_guard lock(mutex_);
        // Counted before the address check, since a refused job also goes through Deliver, which
        // takes one off for each job.
        ++pending_;
        const std::string refused = Http::CheckUrl(job.request.url);
        if (!refused.empty()) {
            job.response.error = refused;
            done_.push_back(std::move(job));
            return;
        }
        // The first accepted request tries to set curl up before it starts the thread that uses
        // it. If that fails, the job is still queued and Perform reports the error.
        if (!curlReady_) curlReady_ = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (!thread_.joinable()) thread_ = std::thread([this] { Run(); });
        todo_.push_back(std::move(job));
        wake_.notify_one();
    }

    void Deliver() {
        std::deque<Job> finished;
        {
            std::lock_guard lock(mutex_);
            // Taking the whole list lets callbacks run without the lock. A callback may call Send,
            // which locks the same mutex and would otherwise deadlock; whatever it adds waits for
            // a later Deliver.
            finished.swap(done_);
        }
        for (Job& job : finished) {
            {
                std::lock_guard lock(mutex_);
                // Lowered before the callback, so a callback that asks for the count no longer
                // finds itself in it: with three finished and nothing else queued, the first one
                // sees 2.
                --pending_;
            }
            if (job.callback) job.callback(job.response);
        }
    }

    int pending() {
        std::lock_guard lock(mutex_);
        return pending_;
    }

private:
    void Run() {
        while (true) {
            Job job;
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [this] { return stopping_.load() || !todo_.empty(); });
                // Stopping wins over queued work.
                if (stopping_) return;
                job = std::move(todo_.front());
                todo_.pop_front();
            }
            // Runs unlocked, so Push and Deliver on the main thread never wait for the network.
            Perform(job);
            std::lock_guard lock(mutex_);
            done_.push_back(std::move(job));
        }
    }

    void Perform(Job& job) {
        CURL* curl = curlReady_ ? curl_easy_init() : nullptr;
        if (!curl) {
            job.response.error = "the HTTP library could not start";
            return;
        }
        Transfer transfer;
        transfer.stopping = &stopping_;
        curl_slist* headers = nullptr;
        const HttpRequest& r = job.request;
        curl_easy_setopt(curl, CURLOPT_URL, r.url.c_str());
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        // CheckUrl saw only the first address; following a redirect would reach one it never
        // checked.
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
        // Keeps libcurl from using signals for timeouts, which does not suit a program with
        // several threads.
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // Seconds become whole milliseconds, 10 s giving 10000. libcurl reads 0 as no overall
        // limit.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, static_cast<long>(r.timeoutSeconds * 1000.f));
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.timeoutSeconds * 1000.f));
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnData);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
        // libcurl calls the progress function only when this is 0.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
        // Keeps a proxy set in the environment from taking requests meant for this machine.
        curl_easy_setopt(curl, CURLOPT_NOPROXY, "127.0.0.1");
        if (r.method == "POST") {
            headers = curl_slist_append(headers, ("Content-Type: " + r.contentType).c_str());
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
            // libcurl does not copy the body, so it must stay in the job until the transfer ends.
            // The explicit size lets it contain zero bytes.
            curl_easy_setopt(curl, CURLOPT_POSTFIELDS, r.body.data());
            curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(r.body.size()));
        }
        const CURLcode code = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        job.response.status = static_cast<int>(status);
        // Tested first because OnData's abort also sets an error code, whose general text would
        // hide the real reason.
        if (transfer.overCap) {
            job.response.error = "the answer is over " + std::to_string(Http::kMaxBodyBytes / 1024) + " kB";
        } else if (code == CURLE_OPERATION_TIMEDOUT) {
            job.response.error = "no answer within " + std::to_string(r.timeoutSeconds) + " s";
        } else if (code != CURLE_OK) {
            job.response.error = curl_easy_strerror(code);
        } else {
            job.response.body = std::move(transfer.body);
        }
        // A transfer can break after its status arrived: a 200 whose body passes the cap ends with
        // status 0 and an error, as for no answer.
        if (!job.response.error.empty()) job.response.status = code == CURLE_OK ? job.response.status : 0;
        curl_slist_free_all(headers);
        curl_easy_cleanup(curl);
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> todo_, done_;
    std::thread thread_;
    // Atomic because OnProgress reads it without the mutex.
    std::atomic<bool> stopping_{false};
    bool curlReady_ = false;
    int pending_ = 0;
};

Worker& TheWorker() {
    static Worker worker;
    return worker;
}

}  // namespace

void Http::Send(HttpRequest request, Callback callback) {
    TheWorker().Push(Job{std::move(request), std::move(callback), {}});
}
void Http::Update() { TheWorker().Deliver(); }
int Http::pendingCount() { return TheWorker().pending(); }

}  // namespace engine
#endif
