// HttpClient in the browser: every request is an emscripten_fetch (an XMLHttpRequest the
// browser runs on its own), so no worker threads are needed. The reply is posted to the game
// thread as on the desktop and reaches its callback at the start of a later frame; success is
// a completed transfer answered with status 200, as there.
//
// The browser knows one limit per request: the whole request's time-out. A request's own
// (or the client's default) time-out is that limit; the connect time-out has no browser
// counterpart and is left to the browser. The page cannot wait for a reply inside a frame, so
// a hand-off returns at once even when hand-offs are waited for.

#include "engine/net/HttpClient.h"

#include <emscripten/fetch.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>

#include "engine/app/Runtime.h"
#include "engine/base/JobRegistry.h"
#include "engine/base/Log.h"

namespace engine {

namespace {

unsigned long toMillis(double seconds) {
    if (seconds <= 0) return 0;
    return std::max(1UL, static_cast<unsigned long>(std::lround(seconds * 1000.0)));
}

// One request in flight: what the fetch reads from and what the reply goes to.
struct Transfer {
    HttpClient* client = nullptr;
    HttpRequest request;
    HttpClient::Callback callback;
    uint64_t runtimeGeneration = 0;
    JobRegistry::Id jobId = 0;
    std::vector<std::string> headerParts;  // name, value, name, value...
    std::vector<const char*> headerPointers;
    emscripten_fetch_t* fetch = nullptr;
};

// Transfers in flight by client, so that shutting a client down can abort its own.
std::map<HttpClient*, std::vector<Transfer*>>& inFlight() {
    static std::map<HttpClient*, std::vector<Transfer*>> transfers;
    return transfers;
}

void forget(Transfer* transfer) {
    auto it = inFlight().find(transfer->client);
    if (it == inFlight().end()) return;
    auto& list = it->second;
    list.erase(std::remove(list.begin(), list.end(), transfer), list.end());
    if (list.empty()) inFlight().erase(it);
}

void splitHeaders(Transfer& transfer) {
    for (const std::string& line : transfer.request.headers) {
        std::size_t colon = line.find(':');
        if (colon == std::string::npos || colon == 0) continue;
        std::size_t valueStart = line.find_first_not_of(' ', colon + 1);
        transfer.headerParts.push_back(line.substr(0, colon));
        transfer.headerParts.push_back(valueStart == std::string::npos ? ""
                                                                       : line.substr(valueStart));
    }
    for (const std::string& part : transfer.headerParts)
        transfer.headerPointers.push_back(part.c_str());
    transfer.headerPointers.push_back(nullptr);
}

}  // namespace

HttpClient& HttpClient::instance() {
    static HttpClient client;
    return client;
}

HttpClient::HttpClient(unsigned workerCount)
    : shared_(std::make_shared<Shared>()), workerCount_(workerCount == 0 ? 1 : workerCount) {}

HttpClient::~HttpClient() {
    shutdown();
}

void HttpClient::setConnectTimeout(double seconds) {
    connectTimeout_ = seconds < 0 ? 0 : seconds;
}

double HttpClient::getConnectTimeout() const {
    return connectTimeout_;
}

void HttpClient::setTimeout(double seconds) {
    timeout_ = seconds < 0 ? 0 : seconds;
}

double HttpClient::getTimeout() const {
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

void HttpClient::send(HttpRequest request, Callback callback) {
    if (shared_->closed) return;
    Job job{std::move(request), std::move(callback), Runtime::getInstance()->getGeneration()};
    if (job.request.url.empty()) {
        HttpResponse refused;
        refused.errorText = "empty URL";
        deliver(job, std::move(refused));
        return;
    }
    if (job.request.connectTimeout < 0) job.request.connectTimeout = connectTimeout_;
    if (job.request.timeout < 0) job.request.timeout = timeout_;

    auto* transfer = new Transfer;
    transfer->client = this;
    transfer->request = std::move(job.request);
    transfer->callback = std::move(job.callback);
    transfer->runtimeGeneration = job.runtimeGeneration;
    transfer->jobId = JobRegistry::instance().begin("HTTP " + transfer->request.url);
    splitHeaders(*transfer);

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod,
                transfer->request.method == HttpRequest::Method::Post ? "POST" : "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY | EMSCRIPTEN_FETCH_REPLACE;
    attr.timeoutMSecs = toMillis(transfer->request.timeout);
    attr.requestHeaders =
        transfer->headerPointers.size() > 1 ? transfer->headerPointers.data() : nullptr;
    if (transfer->request.method == HttpRequest::Method::Post) {
        attr.requestData = transfer->request.body.data();
        attr.requestDataSize = transfer->request.body.size();
    }
    attr.userData = transfer;
    // Both ends of a transfer: the reply (or its failure) is handed to the game thread.
    auto finished = [](emscripten_fetch_t* fetch) {
        auto* t = static_cast<Transfer*>(fetch->userData);
        HttpResponse response;
        response.statusCode = fetch->status;
        // A reply with any status keeps its body, as on the desktop; no reply has none.
        if (fetch->status != 0 && fetch->data) {
            const auto* bytes = reinterpret_cast<const uint8_t*>(fetch->data);
            response.body.assign(bytes, bytes + fetch->numBytes);
        }
        if (fetch->status == 200) {
            response.succeeded = true;
        } else if (fetch->status == 0) {
            response.errorText =
                "no reply (refused, unreachable, blocked by the browser or timed out)";
        } else {
            response.errorText = "HTTP status " + std::to_string(fetch->status);
        }
        emscripten_fetch_close(fetch);
        forget(t);
        Job done{std::move(t->request), std::move(t->callback), t->runtimeGeneration, t->jobId};
        HttpClient* client = t->client;
        const JobRegistry::Id id = t->jobId;
        delete t;
        client->deliver(done, std::move(response));
        JobRegistry::instance().end(id);
    };
    attr.onsuccess = finished;
    attr.onerror = finished;
    inFlight()[this].push_back(transfer);
    transfer->fetch = emscripten_fetch(&attr, transfer->request.url.c_str());
    JobRegistry::instance().handedOff(transfer->jobId);
}

std::size_t HttpClient::getPendingCount() const {
    auto it = inFlight().find(const_cast<HttpClient*>(this));
    return it == inFlight().end() ? 0 : it->second.size();
}

void HttpClient::shutdown() {
    shared_->closed = true;
    auto it = inFlight().find(this);
    if (it == inFlight().end()) return;
    std::vector<Transfer*> transfers = std::move(it->second);
    inFlight().erase(it);
    for (Transfer* transfer : transfers) {
        // Closing aborts the request; its handlers are not called any more.
        if (transfer->fetch) emscripten_fetch_close(transfer->fetch);
        JobRegistry::instance().end(transfer->jobId);
        delete transfer;
    }
}

void HttpClient::deliver(Job& job, HttpResponse response) {
    if (shared_->closed) return;
    std::weak_ptr<Shared> shared = shared_;
    // Dropped when the runtime that sent the request is gone: its queue no longer exists.
    Runtime::postToGameThread(job.runtimeGeneration, [shared, callback = std::move(job.callback),
                                                      response = std::move(response)]() {
        auto alive = shared.lock();
        if (!alive || alive->closed || !callback) return;
        callback(response);
    });
}

}  // namespace engine
