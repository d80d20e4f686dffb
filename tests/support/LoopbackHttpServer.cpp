/*
 * Serves canned or computed HTTP replies on the loopback address and keeps a record of the
 * requests it received. One thread accepts connections and gives each its own thread, which reads
 * a single request, records it, wakes waiters, looks up the reply by path and sends it. The mutex
 * guards the handlers, the recorded requests and the list of connection threads. Every blocking
 * wait on a socket poll or a reply delay is cut into short slices that recheck the stop flag,
 * which lets stop() join the threads.
 */
#include "support/LoopbackHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace bwtest {

namespace {

// Longest single poll or sleep, and so roughly how long a waiting thread takes to notice
// stopping_.
constexpr int kSliceMs = 20;
constexpr std::size_t kMaxRequestBytes = 8 * 1024 * 1024;

std::string lower(std::string s) {
    // tolower is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char first.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string trim(const std::string& s) {
    std::size_t b = s.find_first_not_of(" \t");
    std::size_t e = s.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

const char* reasonFor(int status) {
    switch (status) {
        case 200: return "OK";
        case 201: return "Created";
        case 204: return "No Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 400: return "Bad Request";
        case 403: return "Forbidden";
        case 404: return "Not Found";
        case 500: return "Internal Server Error";
        case 502: return "Bad Gateway";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

// Port is both input and output: 0 lets the system choose, and the chosen number is written back.
// The socket returned is bound but not yet listening; -1 means failure.
int openListener(uint16_t& port) {
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    socklen_t len = sizeof addr;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(fd);
        return -1;
    }
    // getsockname has overwritten addr with the actual binding, so this is the real port even when
    // 0 was requested.
    port = ntohs(addr.sin_port);
    return fd;
}

}  // namespace

// Names match without regard to case and the first one received wins. A missing header and an
// empty one both give an empty string.
std::string ReceivedRequest::header(const std::string& name) const {
    std::string wanted = lower(name);
    for (const auto& [key, value] : headers) {
        if (lower(key) == wanted) return value;
    }
    return "";
}

LoopbackHttpServer::LoopbackHttpServer() {
    listenFd_ = openListener(port_);
    if (listenFd_ >= 0 && ::listen(listenFd_, 64) != 0) {
        ::close(listenFd_);
        listenFd_ = -1;
    }
    // listen() has already succeeded here, so clients can connect as soon as the constructor
    // returns and wait in the backlog until acceptLoop takes them.
    if (listenFd_ >= 0) acceptThread_ = std::thread([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer() { stop(); }

std::string LoopbackHttpServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/";
}

std::string LoopbackHttpServer::url(const std::string& path) const {
    std::string base = baseUrl();
    base.pop_back();
    return base + path;
}

void LoopbackHttpServer::setRoute(const std::string& path, HttpReply reply) {
    // The lambda owns the reply and returns a copy on each call, so one route can answer any
    // number of requests.
    setHandler(path, [reply = std::move(reply)](const ReceivedRequest&) { return reply; });
}

void LoopbackHttpServer::setHandler(const std::string& path, Handler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    // Replaces an earlier handler for the same path. A request that has already copied the old one
    // in replyFor still finishes with it.
    handlers_[path] = std::move(handler);
}

void LoopbackHttpServer::clearRoutes() {
    std::lock_guard<std::mutex> lock(mutex_);
    handlers_.clear();
}

std::vector<ReceivedRequest> LoopbackHttpServer::requests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_;
}

std::size_t LoopbackHttpServer::requestCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
}

std::size_t LoopbackHttpServer::requestCount(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<std::size_t>(std::count_if(requests_.begin(), requests_.end(),
                                                  [&](const ReceivedRequest& r) { return r.path == path; }));
}

bool LoopbackHttpServer::waitForRequests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    // The count is the total since the server was created, not since this call, so requests that
    // arrived earlier satisfy it at once. False means the timeout passed first.
    return changed_.wait_for(lock, timeout, [&] { return requests_.size() >= count; });
}

void LoopbackHttpServer::stop() {
    // Only the first call does the work, so the destructor may follow an explicit stop().
    if (stopping_.exchange(true)) return;
    // The accept thread goes first; after that nothing can add to connections_, and the swap below
    // catches every thread.
    if (acceptThread_.joinable()) acceptThread_.join();
    std::vector<std::thread> connections;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        connections.swap(connections_);
    }
    // Joined without the mutex, because a connection thread may still need it to record its
    // request or find its handler.
    for (std::thread& t : connections) t.join();
    if (listenFd_ >= 0) ::close(listenFd_);
}

uint16_t LoopbackHttpServer::unusedPort() {
    uint16_t port = 0;
    int fd = openListener(port);
    if (fd < 0) return 1;  // nothing unprivileged listens there
    // The system just handed this port out and will not hand it out again at once.
    ::close(fd);
    return port;
}

void LoopbackHttpServer::acceptLoop() {
    while (!stopping_) {
        pollfd p{listenFd_, POLLIN, 0};
        int ready = ::poll(&p, 1, kSliceMs);
        // Timeouts and poll errors both lead back to the stopping_ check.
        if (ready <= 0) continue;
        int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        std::lock_guard<std::mutex> lock(mutex_);
        // The descriptor is closed here after serve() returns, so none of its early exits needs to
        // close it. The thread object stays in the list until stop() joins it.
        connections_.emplace_back([this, fd] {
            serve(fd);
            ::close(fd);
        });
    }
}

// True when the whole delay has passed, false when the server stopped first. A 50 ms delay sleeps
// about 20, 20 and 10 ms.
bool LoopbackHttpServer::sleepUnlessStopped(int ms) {
    auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!stopping_) {
        auto left = until - std::chrono::steady_clock::now();
        if (left <= std::chrono::milliseconds::zero()) return true;
        std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
            left, std::chrono::milliseconds(kSliceMs)));
    }
    return false;
}

// Collects bytes until the headers and the announced body are complete. False means a stop, an
// oversized or malformed request, a socket error or a client that closed too early.
bool LoopbackHttpServer::readRequest(int fd, ReceivedRequest& out) {
    std::string data;
    std::size_t headerEnd = std::string::npos;
    std::size_t contentLength = 0;
    char buffer[16 * 1024];
    for (;;) {
        // The 4 is the blank-line terminator: with headerEnd 100 and a 20-byte body, 124 bytes are
        // needed.
        if (headerEnd != std::string::npos && data.size() >= headerEnd + 4 + contentLength) break;
        if (stopping_ || data.size() > kMaxRequestBytes) return false;
        pollfd p{fd, POLLIN, 0};
        int ready = ::poll(&p, 1, kSliceMs);
        if (ready < 0 && errno != EINTR) return false;
        if (ready <= 0) continue;
        ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) return false;
        data.append(buffer, static_cast<std::size_t>(n));
        if (headerEnd == std::string::npos) {
            // Searches all data so far, since the terminator can be split across two reads.
            headerEnd = data.find("\r\n\r\n");
            if (headerEnd == std::string::npos) continue;
            std::size_t lineEnd = data.find("\r\n");
            std::string requestLine = data.substr(0, lineEnd);
            std::size_t s1 = requestLine.find(' ');
            // Without a first space, s1 + 1 wraps to 0 and this search fails too; the check below
            // covers both cases.
            std::size_t s2 = requestLine.find(' ', s1 + 1);
            if (s1 == std::string::npos || s2 == std::string::npos) return false;
            out.method = requestLine.substr(0, s1);
            out.target = requestLine.substr(s1 + 1, s2 - s1 - 1);
            // "/a?x=1" gives path "/a"; with no question mark, find returns npos and the whole
            // target is kept.
            out.path = out.target.substr(0, out.target.find('?'));
            std::size_t pos = lineEnd + 2;
            while (pos < headerEnd) {
                // The last header line ends at headerEnd itself, so a line end is always found and
                // pos then moves past headerEnd, ending the loop.
                std::size_t end = data.find("\r\n", pos);
                std::string line = data.substr(pos, end - pos);
                pos = end + 2;
                std::size_t colon = line.find(':');
                if (colon == std::string::npos) continue;
                std::string name = trim(line.substr(0, colon));
                std::string value = trim(line.substr(colon + 1));
                if (lower(name) == "content-length") contentLength = std::strtoul(value.c_str(), nullptr, 10);
                // Such a client may hold its body back until it gets this interim answer, so it
                // goes out before the body is awaited.
                if (lower(name) == "expect" && lower(value) == "100-continue") {
                    sendAll(fd, "HTTP/1.1 100 Continue\r\n\r\n");
                }
                // Moved from only here, after the checks above have read both strings.
                out.headers.emplace_back(std::move(name), std::move(value));
            }
        }
    }
    out.body = data.substr(headerEnd + 4, contentLength);
    return true;
}

bool LoopbackHttpServer::sendAll(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        // send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a closed peer
        // into an error return instead of a SIGPIPE that would end the process.
        ssize_t n = ::send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

HttpReply LoopbackHttpServer::replyFor(const ReceivedRequest& request) const {
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto it = handlers_.find(request.path);
        // Copied under the lock but called after it is released, so a handler may use the server's
        // own locking methods and a slow one does not hold up other connections.
        if (it != handlers_.end()) handler = it->second;
    }
    if (handler) return handler(request);
    HttpReply missing;
    missing.status = 404;
    missing.body = "not found";
    return missing;
}

void LoopbackHttpServer::serve(int fd) {
    ReceivedRequest request;
    if (!readRequest(fd, request)) return;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Recorded before any reply is sent, so a client that has its answer can rely on the
        // request being counted. Delayed and unanswered requests count as well; incompletely read
        // ones do not.
        requests_.push_back(request);
    }
    changed_.notify_all();

    HttpReply reply = replyFor(request);
    if (reply.delayMs > 0 && !sleepUnlessStopped(reply.delayMs)) return;
    if (reply.kind == HttpReply::Kind::CloseWithoutReply) return;

    std::string head = "HTTP/1.1 " + std::to_string(reply.status) + " " + reasonFor(reply.status) + "\r\n";
    head += "Content-Type: " + reply.contentType + "\r\n";
    // Always the full size, even for TruncatedBody: a 10-byte body is announced as 10 while only 5
    // bytes are sent, so the client sees the transfer break off.
    head += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
    for (const auto& [name, value] : reply.headers) head += name + ": " + value + "\r\n";
    head += "Connection: close\r\n\r\n";
    std::string body = reply.kind == HttpReply::Kind::TruncatedBody ? reply.body.substr(0, reply.body.size() / 2)
                                                                    : reply.body;
    if (!sendAll(fd, head) || !sendAll(fd, body)) return;
    ::shutdown(fd, SHUT_WR);
    // Let the client read everything before the socket goes away.
    char sink[256];
    // Waits for the client to close, discarding what it still sends, for at most 50 slices of 20
    // ms, about one second.
    for (int i = 0; i < 50 && !stopping_; ++i) {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, kSliceMs) > 0 && ::recv(fd, sink, sizeof sink, 0) <= 0) break;
    }
}

}  // namespace bwtest
