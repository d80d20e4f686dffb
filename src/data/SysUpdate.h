#pragma once
// Data file update: fetches the list of changed data files from the update server, downloads
// each one into the writable folder, and from then on resolves those names there.
//
// Only the 35 data file names are taken from the list. A file counts as installed once its
// body arrived with status 200, parsed as a property list of records whose values are all in
// their ranges (data/SysRanges.h) and replaced the copy
// in the writable folder; until then its name keeps resolving to "data/".

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace engine {
class HttpClient;
}

class SysUpdate {
public:
    // Accepted names of the current run's list, in list order.
    static std::vector<std::string> updateList;
    // Files of the current run installed so far.
    static std::atomic<int> counter;

    // The path from which the data file `name` is read.
    static std::string checkUpdate(const std::string& name);
    // Runs an update; `done` is called once, when every accepted name has been installed.
    // A run with any failure never calls it.
    static void updateFiles(std::function<void()> done);
    // Fetches the list document, takes its data file names into updateList, then calls
    // `then` (not called when the list cannot be fetched or is not an array).
    static void loadUpdateList(std::function<void()> then);
    // Takes the data file names of a list document into updateList (each name once); false,
    // with one log line, when the document is not a JSON array.
    static bool takeUpdateList(const std::string& body);

    // The update server base URL (ends with "/"); the build setting by default. Empty: no
    // request is sent.
    static void setBaseUrl(const std::string& url);
    static const std::string& getBaseUrl();
    // The client used (the shared one by default) and the per-request limits in seconds.
    static void setHttpClient(engine::HttpClient* client);
    static void setTimeouts(double connectSeconds, double totalSeconds);
    // Forgets the installed names and the current run (tests).
    static void reset();

    static constexpr const char* LIST_PATH = "blazewingskyraid/export/sys_files.json";
    static constexpr const char* DATA_PATH = "blazewingskyraid/data/";
};
