#pragma once
// An HTTP client on libcurl: GET and POST run on a small pool of worker threads, and every
// response is handed to its callback on the game thread, through the runtime's game-thread
// queue, at the start of a later frame.
//
// Every request is a job of the engine's JobRegistry, ended once its reply is posted to the
// game thread; when hand-offs are waited for (headless runs), send() returns only then, so the
// reply arrives at the start of the next frame on every run.
//
// The browser build has its own implementation of this class (engine/net/web/HttpClient.cpp):
// the browser's fetch instead of libcurl and worker threads, with the same replies, time-outs
// and "success = status 200".
//
// The queue is taken from the runtime when a request is sent, so the runtime must outlive
// the requests in flight. Shutting the client down (or destroying it) aborts the transfers
// in flight, joins the workers and drops every callback not yet delivered.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class ThreadQueue;

struct HttpRequest {
    enum class Method { Get, Post };
    Method method = Method::Get;
    std::string url;
    // Sent as the request data of a POST, byte for byte.
    std::string body;
    // Extra header lines, "Name: value".
    std::vector<std::string> headers;
    // Seconds; a negative value takes the client's default, 0 means no limit.
    double connectTimeout = -1;
    double timeout = -1;
};

struct HttpResponse {
    // The transfer completed and the server answered 200.
    bool succeeded = false;
    // The HTTP status, or 0 when no reply was received.
    long statusCode = 0;
    // Why the request failed; empty on success.
    std::string errorText;
    std::vector<uint8_t> body;

    std::string bodyText() const { return std::string(body.begin(), body.end()); }
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    // The client the game shares.
    static HttpClient& instance();

    explicit HttpClient(unsigned workerCount = 4);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Defaults for requests that do not set their own (seconds; 0 = no limit).
    void setConnectTimeout(double seconds);
    double getConnectTimeout() const;
    void setTimeout(double seconds);
    double getTimeout() const;

    // Call on the game thread. An empty URL is refused without sending anything: the
    // callback gets a failure. After shutdown every request is dropped.
    void send(HttpRequest request, Callback callback);
    void get(const std::string& url, Callback callback);
    void post(const std::string& url, const std::string& body, Callback callback);

    // Sees every request send() is handed, on the game thread, before anything is sent. It may
    // wrap the callback (a recorder writes the reply down); returning true takes the request
    // over: nothing is sent and the hook answers through the callback itself (a replay answers
    // from its file). An empty function removes the hook.
    using SendHook = std::function<bool(const HttpRequest& request, Callback& callback)>;
    static void setSendHook(SendHook hook);

    // Requests queued or running on a worker.
    std::size_t getPendingCount() const;

    void shutdown();
    bool isShutDown() const { return shared_->closed.load(); }

private:
    struct Job {
        HttpRequest request;
        Callback callback;
        uint64_t runtimeGeneration = 0;  // the runtime whose game thread gets the response
        uint64_t jobId = 0;              // in the JobRegistry
    };
    // Outlives the client in the tasks posted to the game thread, so a late delivery can
    // see that the client is gone.
    struct Shared {
        std::atomic<bool> closed{false};
    };

    void workerLoop();
    HttpResponse perform(const HttpRequest& request);
    void deliver(Job& job, HttpResponse response);

    std::shared_ptr<Shared> shared_;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<Job> jobs_;
    std::size_t running_ = 0;
    double connectTimeout_ = 0;
    double timeout_ = 0;
    std::vector<std::thread> workers_;
    unsigned workerCount_;
};

}  // namespace engine
