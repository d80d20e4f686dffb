// The HTTP client against the loopback server: replies, failures, time-outs, POST data,
// delivery on the game thread during a frame, and shutdown.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "engine/app/Runtime.h"
#include "engine/net/HttpClient.h"
#include "support/LoopbackHttpServer.h"

namespace {

using namespace std::chrono_literals;
using bwtest::HttpReply;
using bwtest::LoopbackHttpServer;
using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::Runtime;

// What a callback saw: the reply, the thread it ran on and the frame count at that moment.
struct Delivery {
    HttpResponse response;
    std::thread::id thread;
    uint64_t frame = 0;
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.isListening());
        client_ = std::make_unique<HttpClient>(4);
    }
    // The client goes first, while the runtime it delivers to still exists. Destroying the runtime
    // gives the next test a fresh one.
    void TearDown() override {
        client_.reset();
        Runtime::destroyInstance();
    }

    // The callback keeps a reference to `slot`, so the slot must stay alive and in place until the
    // response has arrived. A filled slot at the time of the call means a second delivery.
    HttpClient::Callback recordInto(std::optional<Delivery>& slot) {
        return [&slot](const HttpResponse& r) {
            EXPECT_FALSE(slot.has_value()) << "a response was delivered twice";
            slot = Delivery{r, std::this_thread::get_id(), Runtime::getInstance()->getFrameCount()};
        };
    }

    // Runs frames until `done` or the time-out; network tests run on the wall clock.
    template <class Pred>
    bool runFramesUntil(Pred done, std::chrono::milliseconds timeout = 5000ms) {
        // The condition is tested before the first frame, so nothing runs if it already holds. The
        // frames advance by a fixed step, while the time-out follows the steady clock; the short
        // sleep gives the workers time to finish.
        auto until = std::chrono::steady_clock::now() + timeout;
        while (!done()) {
            if (std::chrono::steady_clock::now() > until) return false;
            Runtime::getInstance()->mainLoop(1.0 / 60.0);
            std::this_thread::sleep_for(2ms);
        }
        return true;
    }

    Delivery fetch(HttpRequest request) {
        std::optional<Delivery> got;
        client_->send(std::move(request), recordInto(got));
        EXPECT_TRUE(runFramesUntil([&] { return got.has_value(); })) << "no response delivered";
        // Without a response the check above has failed but the test goes on, with an empty
        // Delivery.
        return got.value_or(Delivery{});
    }

    Delivery fetch(const std::string& url) {
        HttpRequest request;
        request.url = url;
        return fetch(std::move(request));
    }

    // Declared before the client and so destroyed after it, should the client still exist by then.
    LoopbackHttpServer server_;
    std::unique_ptr<HttpClient> client_;
};

TEST_F(HttpClientTest, RepliesAreReportedWithStatusBodyAndSuccessOnlyFor200) {
    struct Case {
        int status;
        std::string body;
        bool succeeded;
    };
    // 201 is a failure here even though HTTP counts it as a success. Bodies are passed on for
    // failed statuses too, and the error text is empty exactly when the request succeeded.
    const Case cases[] = {
        {200, "[\"sys_maps.xml\"]", true},
        {200, "", true},
        {404, "no such file", false},
        {500, "server broke", false},
        {201, "created", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status);
        HttpReply reply;
        reply.status = c.status;
        reply.body = c.body;
        // The same path is given a new reply in each round.
        server_.setRoute("/file", reply);
        Delivery d = fetch(server_.url("/file"));
        EXPECT_EQ(d.response.succeeded, c.succeeded);
        EXPECT_EQ(d.response.statusCode, c.status);
        EXPECT_EQ(d.response.bodyText(), c.body);
        EXPECT_EQ(d.response.errorText.empty(), c.succeeded) << d.response.errorText;
    }
}

TEST_F(HttpClientTest, UnroutedPathIs404) {
    Delivery d = fetch(server_.url("/nothing/here"));
    EXPECT_FALSE(d.response.succeeded);
    EXPECT_EQ(d.response.statusCode, 404);
}

TEST_F(HttpClientTest, BodyBytesArriveUnchanged) {
    std::string bytes;
    // 7 is odd, so the bytes run through all 256 values before repeating. That includes zero and
    // those above 127, which would show any handling as text.
    for (int i = 0; i < 70000; ++i) bytes.push_back(static_cast<char>((i * 7) & 0xff));
    HttpReply reply;
    reply.body = bytes;
    reply.contentType = "application/octet-stream";
    server_.setRoute("/blob.xml", reply);
    Delivery d = fetch(server_.url("/blob.xml"));
    ASSERT_TRUE(d.response.succeeded) << d.response.errorText;
    // The sizes must match first, because std::equal takes its length from the sent bytes alone
    // and could read past the end of a shorter body.
    ASSERT_EQ(d.response.body.size(), bytes.size());
    EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), d.response.body.begin(),
                           [](char a, uint8_t b) { return static_cast<uint8_t>(a) == b; }));
}

TEST_F(HttpClientTest, ResponseIsDeliveredOnTheGameThreadDuringAFrame) {
    HttpReply reply;
    reply.body = "ok";
    server_.setRoute("/x", reply);
    std::optional<Delivery> got;
    client_->get(server_.url("/x"), recordInto(got));
    ASSERT_TRUE(server_.waitForRequests(1, 5000ms));
    // The transfer finishes on a worker, but nothing is delivered outside a frame.
    auto until = std::chrono::steady_clock::now() + 5s;
    // Waits without running a frame. The pending count falls to 0 when the transfer is over, not
    // when the response is delivered, so 0 here together with an empty slot is the state being
    // tested.
    while (client_->getPendingCount() > 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_EQ(client_->getPendingCount(), 0u);
    EXPECT_FALSE(got.has_value());
    uint64_t framesBefore = Runtime::getInstance()->getFrameCount();
    // A single frame must be enough to deliver a response that is waiting.
    Runtime::getInstance()->mainLoop(1.0 / 60.0);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->thread, std::this_thread::get_id());
    EXPECT_GE(got->frame, framesBefore);
    EXPECT_EQ(got->response.bodyText(), "ok");
}

TEST_F(HttpClientTest, ConnectionRefusedFailsWithErrorText) {
    // No one listens on this port, so the connection itself fails. The status stays 0 because no
    // HTTP reply was received.
    std::string url = "http://127.0.0.1:" + std::to_string(LoopbackHttpServer::unusedPort()) + "/x";
    Delivery d = fetch(url);
    EXPECT_FALSE(d.response.succeeded);
    EXPECT_EQ(d.response.statusCode, 0);
    EXPECT_FALSE(d.response.errorText.empty());
    EXPECT_TRUE(d.response.body.empty());
}

TEST_F(HttpClientTest, ReplySlowerThanTheTotalTimeOutFailsAsTimedOut) {
    HttpReply reply;
    reply.body = "late";
    reply.delayMs = 3000;
    server_.setRoute("/slow", reply);
    HttpRequest request;
    request.url = server_.url("/slow");
    request.timeout = 0.3;
    auto started = std::chrono::steady_clock::now();
    Delivery d = fetch(request);
    // The limit lies between the time-out of 0.3 s and the server's delay of 3 s, so it can be met
    // only if the client gave up by itself.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2500ms);
    EXPECT_FALSE(d.response.succeeded);
    EXPECT_NE(d.response.errorText.find("timed out"), std::string::npos) << d.response.errorText;
    EXPECT_TRUE(d.response.body.empty());
}

TEST_F(HttpClientTest, ClientDefaultTimeOutAppliesToRequestsWithoutTheirOwn) {
    HttpReply reply;
    reply.delayMs = 3000;
    server_.setRoute("/slow", reply);
    // The connect limit is set well above the total one, so it is the total limit of 0.3 s that
    // must end this request, which carries none of its own.
    client_->setConnectTimeout(3);
    client_->setTimeout(0.3);
    EXPECT_DOUBLE_EQ(client_->getConnectTimeout(), 3);
    Delivery d = fetch(server_.url("/slow"));
    EXPECT_FALSE(d.response.succeeded);
    EXPECT_NE(d.response.errorText.find("timed out"), std::string::npos) << d.response.errorText;
}

TEST_F(HttpClientTest, PostSendsItsBodyToTheServer) {
    const std::string body = "nickname=Pilot1234&t=1700000000&sig=0123456789abcdef0123456789abcdef";
    HttpReply reply;
    reply.body = "{\"code\":0,\"uid\":\"7\",\"ukey\":\"k\"}";
    server_.setRoute("/runabout/create.php", reply);
    std::optional<Delivery> got;
    client_->post(server_.url("/runabout/create.php"), body, recordInto(got));
    ASSERT_TRUE(runFramesUntil([&] { return got.has_value(); }));
    EXPECT_TRUE(got->response.succeeded) << got->response.errorText;
    EXPECT_EQ(got->response.bodyText(), reply.body);
    auto requests = server_.requests();
    // Exactly one request: the body was sent once, with no repeat.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "POST");
    EXPECT_EQ(requests[0].path, "/runabout/create.php");
    EXPECT_EQ(requests[0].body, body);
}

TEST_F(HttpClientTest, GetSendsNoBody) {
    server_.setRoute("/list", HttpReply{});
    fetch(server_.url("/list?v=1"));
    auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    // The target is the request as sent, with its query, while the POST test compares the path
    // alone.
    EXPECT_EQ(requests[0].target, "/list?v=1");
    EXPECT_TRUE(requests[0].body.empty());
}

TEST_F(HttpClientTest, BrokenRepliesAreFailures) {
    struct Case {
        const char* name;
        HttpReply::Kind kind;
    };
    const Case cases[] = {
        {"truncated body", HttpReply::Kind::TruncatedBody},
        {"closed without reply", HttpReply::Kind::CloseWithoutReply},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpReply reply;
        // Long enough for part of it to arrive before the connection breaks. A partial body must
        // be thrown away, not handed over.
        reply.body = std::string(4000, 'x');
        reply.kind = c.kind;
        server_.setRoute("/broken", reply);
        Delivery d = fetch(server_.url("/broken"));
        EXPECT_FALSE(d.response.succeeded);
        EXPECT_FALSE(d.response.errorText.empty());
        EXPECT_TRUE(d.response.body.empty());
    }
}

TEST_F(HttpClientTest, EmptyUrlIsRefusedWithoutARequest) {
    std::optional<Delivery> got;
    // The refusal is reported like any other response, in the next frame and not from inside
    // get(), so callers needn't expect a callback before get() returns. It never counts as
    // pending.
    client_->get("", recordInto(got));
    EXPECT_FALSE(got.has_value());
    EXPECT_EQ(client_->getPendingCount(), 0u);
    Runtime::getInstance()->mainLoop(1.0 / 60.0);
    ASSERT_TRUE(got.has_value());
    EXPECT_FALSE(got->response.succeeded);
    EXPECT_EQ(got->response.statusCode, 0);
    EXPECT_FALSE(got->response.errorText.empty());
    EXPECT_EQ(got->thread, std::this_thread::get_id());
    EXPECT_EQ(server_.requestCount(), 0u);
}

TEST_F(HttpClientTest, ManyRequestsAtOnceAreEachDeliveredOnce) {
    constexpr int kCount = 12;
    for (int i = 0; i < kCount; ++i) {
        HttpReply reply;
        reply.body = "file" + std::to_string(i);
        // The first request waits longest (240 ms) and the last one shortest (20 ms), so replies
        // tend to come back in reverse order and a mix-up between slots would show in the bodies.
        reply.delayMs = 20 * (kCount - i);
        server_.setRoute("/f" + std::to_string(i), reply);
    }
    // Sized once in advance: the callbacks hold references to the elements, which would break if
    // the vector grew.
    std::vector<std::optional<Delivery>> got(kCount);
    for (int i = 0; i < kCount; ++i) client_->get(server_.url("/f" + std::to_string(i)), recordInto(got[i]));
    ASSERT_TRUE(runFramesUntil([&] {
        for (auto& g : got) if (!g) return false;
        return true;
    }));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_TRUE(got[i]->response.succeeded);
        EXPECT_EQ(got[i]->response.bodyText(), "file" + std::to_string(i));
    }
    EXPECT_EQ(server_.requestCount(), static_cast<std::size_t>(kCount));
}

TEST_F(HttpClientTest, ShutdownAbortsTransfersAndDropsTheirCallbacks) {
    HttpReply reply;
    reply.delayMs = 3000;
    server_.setRoute("/slow", reply);
    bool called = false;
    client_->get(server_.url("/slow"), [&](const HttpResponse&) { called = true; });
    // Shutdown must meet a transfer that is really under way, so the test waits until the server
    // has the request.
    ASSERT_TRUE(server_.waitForRequests(1, 5000ms));
    auto started = std::chrono::steady_clock::now();
    client_->shutdown();
    // Less than the server's delay of 3 s, so shutdown can't have waited for the reply.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 2000ms);
    EXPECT_TRUE(client_->isShutDown());
    // After shutdown a request is dropped silently: no callback follows in the ten frames, and the
    // server's count stays at 1.
    client_->get(server_.url("/slow"), [&](const HttpResponse&) { called = true; });
    for (int i = 0; i < 10; ++i) Runtime::getInstance()->mainLoop(1.0 / 60.0);
    EXPECT_FALSE(called);
    EXPECT_EQ(server_.requestCount(), 1u);
}

TEST_F(HttpClientTest, ResponseFinishedBeforeTheClientIsDestroyedIsDropped) {
    server_.setRoute("/x", HttpReply{});
    bool called = false;
    client_->get(server_.url("/x"), [&](const HttpResponse&) { called = true; });
    auto until = std::chrono::steady_clock::now() + 5s;
    // Runs no frames, so the finished response is still waiting for delivery when the client is
    // destroyed. The frame after that must not call back.
    while (client_->getPendingCount() > 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(2ms);
    }
    client_.reset();
    Runtime::getInstance()->mainLoop(1.0 / 60.0);
    EXPECT_FALSE(called);
}

TEST_F(HttpClientTest, ResponseForARuntimeThatIsGoneIsDropped) {
    HttpReply reply;
    reply.delayMs = 300;
    server_.setRoute("/late", reply);
    bool called = false;
    client_->get(server_.url("/late"), [&](const HttpResponse&) { called = true; });
    ASSERT_TRUE(server_.waitForRequests(1, 5000ms));
    // The runtime that sent the request goes away while the reply is on its way; a new one
    // takes its place and must not receive it.
    Runtime::destroyInstance();
    Runtime::getInstance();
    auto until = std::chrono::steady_clock::now() + 5s;
    while (client_->getPendingCount() > 0 && std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(2ms);
    }
    ASSERT_EQ(client_->getPendingCount(), 0u);
    // The transfer is finished, so these frames of the new runtime would deliver the response if
    // it had been queued there.
    for (int i = 0; i < 3; ++i) Runtime::getInstance()->mainLoop(1.0 / 60.0);
    EXPECT_FALSE(called);
}

}  // namespace
