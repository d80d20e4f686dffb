#include "engine/io/web/BrowserStorage.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "engine/base/JobRegistry.h"
#include "engine/base/Log.h"

// The page's side: IDBFS under the folder, and FS.syncfs in either direction. The answers come
// back through the two exported functions below.
EM_JS(void, bw_storage_mount_js, (const char* folder), {
    var path = UTF8ToString(folder);
    while (path.length > 1 && path.charAt(path.length - 1) == "/")
        path = path.substring(0, path.length - 1);
    try {
        FS.mkdirTree(path);
    } catch (e) {
    }
    FS.mount(IDBFS, {}, path);
    FS.syncfs(
        true, function(err) {
            if (err)
                console.warn("web: loading the writable folder from the browser failed: " + err);
            _bw_storage_loaded(err ? 0 : 1);
        });
});

EM_JS(void, bw_storage_copy_js, (), {
    FS.syncfs(
        false, function(err) {
            if (err) console.warn("web: copying the writable folder to the browser failed: " + err);
            _bw_storage_copied(err ? 0 : 1);
        });
});

extern "C" {
EMSCRIPTEN_KEEPALIVE void bw_storage_loaded(int ok) {
    engine::BrowserStorage::loaded(ok != 0);
}
EMSCRIPTEN_KEEPALIVE void bw_storage_copied(int ok) {
    engine::BrowserStorage::copied(ok != 0);
}
}

namespace engine {

namespace {

// Copies tried in a row before a failure is reported.
constexpr int kCopyAttempts = 3;

struct State {
    std::string folder;
    std::function<void(bool)> ready;
    bool answered = false;  // the load finished, or patience ran out
    bool kept = false;
    bool copying = false;
    bool again = false;
    bool scheduled = false;
    int failures = 0;  // in a row
    JobRegistry::Id copyJob = 0;
    std::vector<std::function<void()>> whenCopied;
};

State& state() {
    static State s;
    return s;
}

int countFiles(const std::string& folder) {
    std::error_code ec;
    int count = 0;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (it->is_regular_file(ec)) ++count;
    }
    return count;
}

void answer(bool kept) {
    State& s = state();
    if (s.answered) return;
    s.answered = true;
    s.kept = kept;
    auto ready = std::move(s.ready);
    if (ready) ready(kept);
}

void startCopy() {
    State& s = state();
    s.scheduled = false;
    s.copying = true;
    s.copyJob = JobRegistry::instance().begin("copy of the writable folder to the browser");
    bw_storage_copy_js();
}

// The copy lists the folder when it starts and reads the files later: it starts after the
// code running now (a save writes a temporary file and renames it) has finished.
void scheduleCopy() {
    State& s = state();
    if (s.scheduled) return;
    s.scheduled = true;
    emscripten_set_timeout([](void*) { startCopy(); }, 0, nullptr);
}

}  // namespace

void BrowserStorage::mount(const std::string& folder, int patienceMs,
                           std::function<void(bool kept)> ready) {
    State& s = state();
    s.folder = folder;
    s.ready = std::move(ready);
    emscripten_set_timeout(
        [](void* patience) {
            State& st = state();
            if (st.answered) return;
            log("web: the browser's storage did not answer in %d ms; the writable folder is kept "
                "for this "
                "page only",
                int(reinterpret_cast<intptr_t>(patience)));
            answer(false);
        },
        patienceMs, reinterpret_cast<void*>(intptr_t(patienceMs)));
    bw_storage_mount_js(folder.c_str());
}

bool BrowserStorage::isKept() {
    return state().kept;
}

void BrowserStorage::loaded(bool ok) {
    State& s = state();
    if (s.answered) {
        // Too late: the game runs on a folder of its own by now, and keeps it to itself.
        log("web: the browser's storage answered after the game had started; its copy is left as "
            "it was");
        return;
    }
    if (ok)
        log("web: the writable folder %s is kept in the browser (%d files)", s.folder.c_str(),
            countFiles(s.folder));
    else
        log("web: the writable folder is kept for this page only");
    answer(ok);
}

void BrowserStorage::requestCopy() {
    State& s = state();
    if (!s.kept) return;
    if (s.copying) {
        s.again = true;
        return;
    }
    scheduleCopy();
}

int BrowserStorage::getPendingCopies() {
    const State& s = state();
    return (s.copying || s.scheduled ? 1 : 0) + (s.again ? 1 : 0);
}

void BrowserStorage::whenCopied(std::function<void()> done) {
    if (getPendingCopies() == 0) {
        done();
        return;
    }
    state().whenCopied.push_back(std::move(done));
}

void BrowserStorage::copied(bool ok) {
    State& s = state();
    s.copying = false;
    JobRegistry::instance().end(s.copyJob);
    s.failures = ok ? 0 : s.failures + 1;
    // A file the copy had listed may be gone when it is read (the game saved again meanwhile):
    // the next copy lists the folder afresh.
    if (!ok && s.failures < kCopyAttempts) s.again = true;
    if (!ok && s.failures == kCopyAttempts)
        log("web: the browser did not take the writable folder; the last save is kept for this "
            "page only");
    if (s.again) {
        s.again = false;
        scheduleCopy();
        return;
    }
    auto callbacks = std::move(s.whenCopied);
    s.whenCopied.clear();
    for (auto& callback : callbacks) callback();
}

}  // namespace engine
