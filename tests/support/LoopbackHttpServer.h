#pragma once
// A small HTTP/1.1 server for tests, listening on 127.0.0.1 at a free port chosen by the
// system. Each path gets a scripted reply (status, body, delay, a truncated body, or a
// connection closed without a reply); every request is recorded. One request per
// connection; the server closes the connection after replying.
//
//   bwtest::LoopbackHttpServer server;
//   server.setRoute("/list.json", {.status = 200, .body = "[\"a\"]"});
//   client.get(server.url("/list.json"), ...);

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace bwtest {

struct HttpReply {
    enum class Kind {
        Normal,
        // Announces the whole body in Content-Length, sends only its first half, then closes.
        TruncatedBody,
        // Reads the request and closes the connection without a byte of reply.
        CloseWithoutReply,
    };
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    // Waited before replying (the server stays responsive to shutdown meanwhile).
    int delayMs = 0;
    Kind kind = Kind::Normal;
    std::vector<std::pair<std::string, std::string>> headers;
};

struct ReceivedRequest {
    std::string method;
    // The request target as sent, with any query.
    std::string target;
    // The target without the query.
    std::string path;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;

    // Case-insensitive header look-up; "" when absent.
    std::string header(const std::string& name) const;
};

class LoopbackHttpServer {
public:
    using Handler = std::function<HttpReply(const ReceivedRequest&)>;

    // Starts listening at once; isListening() tells whether that worked.
    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    bool isListening() const { return listenFd_ >= 0; }
    uint16_t port() const { return port_; }
    // "http://127.0.0.1:PORT/"
    std::string baseUrl() const;
    // baseUrl() without its trailing "/", followed by `path` (which should start with "/").
    std::string url(const std::string& path) const;

    // Replies for requests whose path (without query) equals `path`. A path with no route
    // gets 404 with the body "not found".
    void setRoute(const std::string& path, HttpReply reply);
    void setHandler(const std::string& path, Handler handler);
    void clearRoutes();

    std::vector<ReceivedRequest> requests() const;
    std::size_t requestCount() const;
    std::size_t requestCount(const std::string& path) const;
    // Blocks until at least `count` requests have been read, or the time-out passes.
    bool waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const;

    // Stops accepting, ends the connections being served and joins every thread.
    void stop();

    // A port on 127.0.0.1 with nothing listening on it (for connection-refused cases).
    static uint16_t unusedPort();

private:
    void acceptLoop();
    void serve(int fd);
    bool readRequest(int fd, ReceivedRequest& out);
    bool sendAll(int fd, const std::string& data);
    bool sleepUnlessStopped(int ms);
    HttpReply replyFor(const ReceivedRequest& request) const;

    int listenFd_ = -1;
    uint16_t port_ = 0;
    std::atomic<bool> stopping_{false};
    std::thread acceptThread_;

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::map<std::string, Handler> handlers_;
    std::vector<ReceivedRequest> requests_;
    std::vector<std::thread> connections_;
};

}  // namespace bwtest
