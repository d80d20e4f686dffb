/*
 * Fetches a list of changed data files, downloads them and lets each one replace the copy in the
 * writable folder once it has passed its checks. updateFiles starts a run, loadUpdateList fills
 * updateList, and one request per name passes its response to install. The settings, updateList
 * and counter are shared by all calls, and the run number ties a response to the run that sent it.
 * checkUpdate then gives loaders the path that goes with the installed names.
 */
#include "data/SysUpdate.h"

#include <algorithm>
#include <memory>

#include "common/Json.h"
#include "data/SysLoader.h"
#include "data/SysRanges.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Plist.h"
#include "engine/net/HttpClient.h"

#ifndef BW_UPDATE_SERVER_URL
// With an empty default no request goes out until setBaseUrl supplies an address.
#define BW_UPDATE_SERVER_URL ""
#endif

std::vector<std::string> SysUpdate::updateList;
std::atomic<int> SysUpdate::counter{0};

namespace {

struct Settings {
    std::string baseUrl = BW_UPDATE_SERVER_URL;
    // Not owned. Null selects the shared client; a client set here must stay valid for as long as
    // requests may be sent through it.
    engine::HttpClient* client = nullptr;
    double connectTimeout = 5;
    double totalTimeout = 30;
    // Names whose downloaded copy replaced the writable folder's in this run of the app.
    std::vector<std::string> installed;
    // Every run gets a new number; responses of an older run do not count for the current.
    int runId = 0;
};

Settings& settings() {
    static Settings s;
    return s;
}

engine::HttpClient& client() {
    Settings& s = settings();
    return s.client ? *s.client : engine::HttpClient::instance();
}

// Limits and client are read at the moment of sending, so changing them affects later requests
// only.
void sendGet(const std::string& url, engine::HttpClient::Callback callback) {
    engine::HttpRequest request;
    request.url = url;
    request.connectTimeout = settings().connectTimeout;
    request.timeout = settings().totalTimeout;
    client().send(std::move(request), std::move(callback));
}

void logNetworkError(const engine::HttpResponse& response) {
    engine::log("!!! Network Error !!!  %d:%s", static_cast<int>(response.statusCode),
                response.errorText.c_str());
}

// An empty array passes, because all_of is true when there is nothing to test.
bool isRecordArray(const engine::Value& root) {
    if (!root.isList()) return false;
    const engine::ValueList& records = root.asList();
    return std::all_of(records.begin(), records.end(),
                       [](const engine::Value& v) { return v.isMap(); });
}

// Temporary file, parse check, then rename over the installed copy.
bool install(const std::string& name, const std::string& body) {
    engine::Files& files = engine::Files::instance();
    const std::string folder = files.getWritablePath();
    const std::string target = folder + name;
    // The temporary file lies in the same folder as the target, so the rename stays within one
    // file system and the old copy remains in place until then.
    const std::string temp = target + ".download";
    if (!files.writeDurably(temp, body)) {
        engine::log("SysUpdate: cannot write %s", files.nameForLog(temp).c_str());
        return false;
    }
    std::string written;
    engine::Value root;
    std::string error;
    // Parses what was read back from the file, not the body in memory, so the check covers what is
    // about to be installed.
    if (!files.readTextAt(temp, written) || !engine::plist::parse(written, root, &error) ||
        !isRecordArray(root)) {
        engine::log("SysUpdate: %s is not a data table (%s), kept the current copy", name.c_str(),
                    error.empty() ? "not an array of records" : error.c_str());
        files.remove(temp);
        return false;
    }
    // A table the game would have to clamp is not what the server meant to serve.
    if (const auto bad = sysdata::findOutOfRange(name, root.asList()); !bad.empty()) {
        // Only the first finding is logged, yet a single one is enough to refuse the whole file.
        engine::log("SysUpdate: %s has %s %s (%s) outside %s..%s, kept the current copy", name.c_str(),
                    bad.front().field.c_str(), sysdata::numberText(bad.front().value).c_str(),
                    sysdata::rowName(root.asList(), bad.front().row).c_str(),
                    sysdata::numberText(bad.front().low).c_str(), sysdata::numberText(bad.front().high).c_str());
        files.remove(temp);
        return false;
    }
    if (!files.rename(temp, target)) {
        engine::log("SysUpdate: cannot install %s", files.nameForLog(target).c_str());
        files.remove(temp);
        return false;
    }
    // Comes after the rename so that the changed folder entry itself reaches the disk.
    files.fsyncDirectory(folder);
    auto& installed = settings().installed;
    // Recorded only after the rename has succeeded, and once per name even if later runs install
    // it again.
    if (std::find(installed.begin(), installed.end(), name) == installed.end()) installed.push_back(name);
    return true;
}

}  // namespace

std::string SysUpdate::checkUpdate(const std::string& name) {
    for (const std::string& entry : settings().installed) {
        if (entry == name) return engine::Files::instance().getWritablePath() + name;
    }
    // The installed list starts empty with each start of the app, so a copy left in the writable
    // folder is not used until it has been installed again.
    return "data/" + name;
}

void SysUpdate::loadUpdateList(std::function<void()> then) {
    const std::string base = settings().baseUrl;
    if (base.empty()) {
        engine::log("SysUpdate: no update server configured");
        // Returns without calling then, so an updateFiles run without a server never reports done.
        return;
    }
    const int runId = settings().runId;
    sendGet(base + LIST_PATH, [then = std::move(then), runId](const engine::HttpResponse& response) {
        // Drops a list that arrives after a newer run or a reset, before it can add names to the
        // current updateList.
        if (runId != settings().runId) return;
        if (!response.succeeded || response.statusCode != 200) {
            logNetworkError(response);
            return;
        }
        if (takeUpdateList(response.bodyText()) && then) then();
    });
}

bool SysUpdate::takeUpdateList(const std::string& body) {
    std::string error;
    JsonValue list = JsonParser::parse(body, &error);
    if (list.getType() != JsonValue::ARRAY) {
        if (error.empty()) engine::log("SysUpdate: the update list is not a JSON array");
        else engine::log("SysUpdate: the update list is not a JSON array (%s)", error.c_str());
        return false;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        std::string name = list[i].asString();
        // The name later becomes part of a URL and of a file path, so only known data file names
        // go further.
        if (!sysdata::isDataFileName(name)) {
            engine::log("SysUpdate: skipped \"%s\", not a data file name", name.c_str());
            continue;
        }
        // Adds to what is already there; updateFiles clears the list before each run.
        if (std::find(updateList.begin(), updateList.end(), name) == updateList.end()) {
            updateList.push_back(name);
        }
    }
    return true;
}

void SysUpdate::updateFiles(std::function<void()> done) {
    Settings& s = settings();
    // Raised before anything is sent, so that responses still on their way from an earlier run no
    // longer match.
    ++s.runId;
    updateList.clear();
    counter.store(0);
    const int runId = s.runId;
    loadUpdateList([done = std::move(done), runId] {
        const std::size_t expected = updateList.size();
        // An empty list means nothing to download, and done has to be called here since no
        // response will do it.
        if (expected == 0) {
            if (done) done();
            return;
        }
        // The download callbacks share one copy of done, which lives until the last of them is
        // released.
        auto shared = std::make_shared<std::function<void()>>(done);
        for (const std::string& name : updateList) {
            sendGet(settings().baseUrl + DATA_PATH + name,
                    [name, runId, expected, shared](const engine::HttpResponse& response) {
                        if (!response.succeeded || response.statusCode != 200) {
                            logNetworkError(response);
                            return;
                        }
                        // The run is compared only after the install: a late file of an older run
                        // is still installed but does not count. Any failure leaves counter short
                        // of expected, so done is not called.
                        if (!install(name, response.bodyText())) return;
                        if (runId != settings().runId) return;
                        // fetch_add returns the old value, hence the + 1. With three files only
                        // the response that moves counter from 2 to 3 calls done.
                        if (counter.fetch_add(1) + 1 == static_cast<int>(expected) && *shared) (*shared)();
                    });
        }
    });
}

void SysUpdate::setBaseUrl(const std::string& url) { settings().baseUrl = url; }

// Refers to the live setting, so its text changes with the next setBaseUrl or reset.
const std::string& SysUpdate::getBaseUrl() { return settings().baseUrl; }

void SysUpdate::setHttpClient(engine::HttpClient* client) { settings().client = client; }

void SysUpdate::setTimeouts(double connectSeconds, double totalSeconds) {
    settings().connectTimeout = connectSeconds;
    settings().totalTimeout = totalSeconds;
}

void SysUpdate::reset() {
    Settings& s = settings();
    // Counts on instead of returning to 0, since an old response could otherwise match the number
    // of a later run. The timeouts keep their current values.
    ++s.runId;
    s.installed.clear();
    s.baseUrl = BW_UPDATE_SERVER_URL;
    s.client = nullptr;
    updateList.clear();
    counter.store(0);
}
