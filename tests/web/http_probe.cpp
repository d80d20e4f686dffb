// The browser's HTTP client on the page's own server: a page of its own (http_probe.html) that
// sends a few requests through engine::HttpClient, runs frames until every reply has been
// delivered on the game thread, and logs one line per reply, then "probe: done". The browser
// tests read those lines.

#include <cstdio>
#include <memory>
#include <string>

#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/web/BrowserFrameLoop.h"
#include "engine/scene/Scene.h"

namespace {

int answered = 0;
int asked = 0;

void ask(const std::string& name, engine::HttpRequest request) {
    ++asked;
    engine::HttpClient::instance().send(std::move(request), [name](const engine::HttpResponse& reply) {
        std::string body = reply.bodyText().substr(0, 60);
        for (char& c : body) {
            if (c == '\n' || c == '\r') c = ' ';
        }
        engine::log("probe %s: succeeded=%d status=%ld error=%s body=%s", name.c_str(), reply.succeeded ? 1 : 0,
                    reply.statusCode, reply.errorText.c_str(), body.c_str());
        ++answered;
    });
}

engine::HttpRequest get(const std::string& url, double timeout = -1) {
    engine::HttpRequest request;
    request.url = url;
    request.timeout = timeout;
    return request;
}

}  // namespace

int main() {
    engine::Runtime* runtime = engine::Runtime::getInstance();
    runtime->runWithScene(engine::Scene::create());
    ask("page", get("/probe/http_probe.html"));
    ask("missing", get("/probe/no-such-file"));
    engine::HttpRequest post;
    post.method = engine::HttpRequest::Method::Post;
    post.url = "/echo";
    post.body = "a=1&b=two";
    post.headers = {"X-Probe: yes"};
    ask("post", post);
    ask("slow", get("/slow", 0.5));
    ask("empty", get(""));
    engine::BrowserFrameLoop::start([runtime] {
        runtime->mainLoop(1.0 / 60.0);
        if (answered < asked || engine::HttpClient::instance().getPendingCount() > 0) return true;
        engine::log("probe: done");
        return false;
    });
    return 0;
}
