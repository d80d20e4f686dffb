/*
 * Requests are completed with the client's defaults, queued under mutex_ and taken by worker
 * threads that are started on demand, up to workerCount_. A worker runs one blocking libcurl
 * transfer at a time with the lock released, posts the reply towards the game thread and only then
 * ends the job. The flag shared_->closed is the common stop signal: it refuses new requests, sends
 * idle workers home, aborts running transfers through the progress callback and silences replies
 * that were posted but have not run yet.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/app/Runtime.h"
#include "engine/base/JobRegistry.h"
#include "engine/base/Log.h"
#include "engine/base/ThreadQueue.h"

namespace engine {

namespace {

// perform() runs on several workers at once, so call_once makes the first one initialise libcurl
// while the others wait for it.
void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Zero and negative times give 0. A positive time never rounds down to 0, which as the total
// time-out would mean no limit: 0.0002 s rounds to 0 and is raised to 1 ms.
long toMillis(double seconds) {
    if (seconds <= 0) return 0;
    return std::max(1L, static_cast<long>(std::lround(seconds * 1000.0)));
}

// libcurl calls this once for each piece received, so it appends. Returning any other count than
// the one handed in would make libcurl fail the transfer.
size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::vector<uint8_t>*>(user);
    body->insert(body->end(), data, data + size * count);
    return size * count;
}

// A non-zero result makes curl_easy_perform() give up with an error, which lets shutdown() join a
// worker in the middle of a transfer.
int abortWhenClosed(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

}  // namespace

HttpClient& HttpClient::instance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient(unsigned workerCount)
    : shared_(std::make_shared<Shared>()), workerCount_(workerCount == 0 ? 1 : workerCount) {}

HttpClient::~HttpClient() { shutdown(); }

void HttpClient::setConnectTimeout(double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    connectTimeout_ = seconds < 0 ? 0 : seconds;
}

double HttpClient::getConnectTimeout() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return connectTimeout_;
}

void HttpClient::setTimeout(double seconds) {
    std::lock_guard<std::mutex> lock(mutex_);
    timeout_ = seconds < 0 ? 0 : seconds;
}

double HttpClient::getTimeout() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return timeout_;
}

void HttpClient::get(const std::string& url, Callback callback) {
    HttpRequest request;
    request.url = url;
    send(std::move(request), std::move(callback));
}

void HttpClient::post(const std::string& url, const std::string& body, Callback callback) {
    HttpRequest request;
    request.method = HttpRequest::Method::Post;
    request.url = url;
    request.body = body;
    send(std::move(request), std::move(callback));
}

namespace {

// One hook for all clients, built on first use. It is read and replaced without a lock, so
// setSendHook() and send() belong on the same thread.
HttpClient::SendHook& sendHook() {
    static HttpClient::SendHook hook;
    return hook;
}

}  // namespace

void HttpClient::setSendHook(SendHook hook) { sendHook() = std::move(hook); }

void HttpClient::send(HttpRequest request, Callback callback) {
    if (shared_->closed) return;
    // The hook runs before the defaults are filled in and before the URL is checked, so it can see
    // negative time-outs and an empty URL.
    if (const SendHook& hook = sendHook(); hook && hook(request, callback)) return;
    Job job{std::move(request), std::move(callback), Runtime::getInstance()->getGeneration()};
    if (job.request.url.empty()) {
        HttpResponse refused;
        refused.errorText = "empty URL";
        // Even a refusal is posted like a normal reply. No job has been registered yet, so there
        // is none to end.
        deliver(job, std::move(refused));
        return;
    }
    JobRegistry& registry = JobRegistry::instance();
    job.jobId = registry.begin("HTTP " + job.request.url);
    // Kept apart because job is moved into the queue below, where a worker may finish it before
    // handedOff() is reached.
    const JobRegistry::Id id = job.jobId;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Defaults are settled here, under the lock that guards them, so a later setTimeout() does
        // not alter requests already queued.
        if (job.request.connectTimeout < 0) job.request.connectTimeout = connectTimeout_;
        if (job.request.timeout < 0) job.request.timeout = timeout_;
        jobs_.push_back(std::move(job));
        // Workers start with the first request, one more whenever every worker is busy.
        if (workers_.size() < workerCount_ && jobs_.size() + running_ > workers_.size()) {
            // With one worker busy, a new job gives 1 queued + 1 running > 1 and a second thread
            // starts; with that worker idle, 1 + 0 > 1 fails and it is simply woken. The new
            // thread waits for mutex_ until this block ends.
            workers_.emplace_back([this] { workerLoop(); });
        }
        wake_.notify_one();
    }
    registry.handedOff(id);
}

std::size_t HttpClient::getPendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return jobs_.size() + running_;
}

// Can be called again, as the destructor does after an explicit shutdown: the second call finds no
// jobs and no workers.
void HttpClient::shutdown() {
    std::vector<std::thread> workers;
    std::deque<Job> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex, so that a worker cannot test the flag, miss the notification and
        // then sleep for good.
        shared_->closed = true;
        dropped.swap(jobs_);
        workers.swap(workers_);
    }
    // These jobs never reach a worker, so they are ended here; a job already running is ended by
    // its own worker.
    for (const Job& job : dropped) JobRegistry::instance().end(job.jobId);
    wake_.notify_all();
    // Joined without holding mutex_, which each worker must take again before it can leave.
    for (std::thread& worker : workers) worker.join();
}

void HttpClient::workerLoop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return shared_->closed || !jobs_.empty(); });
        if (shared_->closed) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        // Counted in the same locked stretch as the pop, so getPendingCount() never misses a job
        // between queue and worker.
        ++running_;
        lock.unlock();
        HttpResponse response = perform(job.request);
        deliver(job, std::move(response));
        // Ended after deliver(), so whoever waits for the job finds the reply already posted.
        JobRegistry::instance().end(job.jobId);
        lock.lock();
        --running_;
    }
}

void HttpClient::deliver(Job& job, HttpResponse response) {
    if (shared_->closed) return;
    std::weak_ptr<Shared> shared = shared_;
    // Dropped when the runtime that sent the request is gone: its queue no longer exists.
    Runtime::postToGameThread(job.runtimeGeneration, [shared, callback = std::move(job.callback),
                         response = std::move(response)]() {
        // The lock fails once the client is destroyed; the closed flag covers a client that is
        // shut down but still exists.
        auto alive = shared.lock();
        if (!alive || alive->closed || !callback) return;
        callback(response);
    });
}

HttpResponse HttpClient::perform(const HttpRequest& request) {
    initCurlOnce();
    HttpResponse response;
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.errorText = "cannot create a transfer";
        return response;
    }
    // Zeroed so that an empty buffer can be told from a message; libcurl does not fill it for
    // every error.
    char errorBuffer[CURL_ERROR_SIZE] = {0};
    curl_slist* headers = nullptr;
    for (const std::string& line : request.headers) headers = curl_slist_append(headers, line.c_str());

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for time-outs, which is not sound with several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &response.body);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, toMillis(request.connectTimeout));
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, toMillis(request.timeout));
    // Progress reports are off by default, and abortWhenClosed would then never be called.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abortWhenClosed);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &shared_->closed);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.method == HttpRequest::Method::Post) {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // The explicit size lets the body contain zero bytes. libcurl does not copy the data, so
        // request must stay alive until the transfer ends.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    }

    CURLcode result = curl_easy_perform(curl);
    // Read after failures too: a transfer that breaks off after its headers can report status 200
    // with succeeded still false.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.statusCode);
    if (result != CURLE_OK) {
        response.errorText = errorBuffer[0] ? errorBuffer : curl_easy_strerror(result);
        // A broken transfer delivers no partial body.
        response.body.clear();
    } else if (response.statusCode != 200) {
        response.errorText = "HTTP status " + std::to_string(response.statusCode);
    } else {
        response.succeeded = true;
    }
    // libcurl uses the list without copying it, so it is freed only after the transfer.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return response;
}

}  // namespace engine
