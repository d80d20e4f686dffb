#pragma once
// File access: a resource root with search paths appended in order, the writable folder,
// reads that are safe from any thread, and writes that report success.

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Configuration (root, search paths, writable folder, fault hook) is guarded by a mutex so
// that look-ups and reads from worker threads see a consistent snapshot; the getters that
// return references are meant for the game thread.
class Files {
  public:
    static Files& instance();

    // The content root that relative names resolve against ("" = current directory).
    void setResourceRoot(const std::string& root);
    const std::string& getResourceRoot() const { return root_; }
    // Relative names are tried as given, then below each search path in the order added.
    void addSearchPath(const std::string& path);
    const std::vector<std::string>& getSearchPaths() const { return searchPaths_; }
    void clearSearchPaths();
    // The full path of an existing file, or "" when it is found nowhere. Absolute paths are
    // returned as they are when they exist.
    //
    // Content names (relative, without "." or ".." parts, outside the writable folder) are
    // resolved once and remembered, "not found" included. The memory is cleared when the root,
    // the search paths or the writable folder change, and a name is forgotten when this layer
    // writes, renames or removes a file that could be that name's file. Files changed by other
    // means are not noticed until then.
    std::string fullPathFor(const std::string& name) const;
    // Changes whenever a name may now resolve differently (any of the above). Caches keyed by
    // name keep the epoch with an entry and look the name up again when it has moved on.
    uint64_t getResolutionEpoch() const { return epoch_.load(std::memory_order_acquire); }
    // File-system calls made to find or read files (stat and open), for tests and benchmarks.
    uint64_t getLookupCount() const { return lookups_.load(std::memory_order_relaxed); }

    // The writable folder, created if missing; the path is absolute and ends with "/" (a
    // relative one is taken from the working folder of the moment it is set).
    void setWritablePath(const std::string& path);
    const std::string& getWritablePath() const { return writable_; }

    // A path as log lines name it: relative to the writable folder or the content folder it
    // lies in (so runs in different folders log the same); other paths unchanged.
    std::string nameForLog(const std::string& path) const;

    bool exists(const std::string& name) const;
    // Whole-file reads; false (and empty output) when the file cannot be read.
    bool readText(const std::string& name, std::string& out) const;
    bool readBytes(const std::string& name, std::vector<uint8_t>& out) const;
    std::string readText(const std::string& name) const;
    // The file at exactly this path (absolute, or relative to the working folder), never
    // looked up below the root or the search paths: for files the program writes itself.
    bool existsAt(const std::string& path) const;
    bool readTextAt(const std::string& path, std::string& out) const;

    // Writes `data` to `path` (absolute or relative to the working directory) durably:
    // a temporary file beside it, flush, fsync, rename over the target, fsync of the folder.
    // On failure the old file is left as it was and the temporary file is removed.
    bool writeDurably(const std::string& path, const std::string& data);
    // Plain write (create or truncate), flushed and fsynced.
    bool writeFile(const std::string& path, const std::string& data);
    // Renames, replacing an existing target.
    bool rename(const std::string& from, const std::string& to);
    bool remove(const std::string& path);
    bool fsyncDirectory(const std::string& dir);
    // Called after each folder sync that succeeded (a durable write ends with one), with the
    // folder, on the thread that synced: where the disk is not the last step (the browser's
    // storage), the platform copies the folder on from there. Empty by default.
    void setFolderSyncedHook(std::function<void(const std::string& folder)> hook);
    bool createDirectories(const std::string& path);

    // Failure injection for tests: return true to make that operation fail. The path given is
    // the file being written (the target for durable writes), the source of a rename, or the
    // folder being synced.
    enum class Op { Open, Write, Fsync, Rename, FsyncDir };
    void setFaultHook(std::function<bool(Op, const std::string& path)> hook);

  private:
    Files() = default;
    bool fault(Op op, const std::string& path) const;
    bool isCacheable(const std::string& name) const;  // mutex held
    void forgetResolutionLocked();                    // mutex held
    // After this layer changed the file at `path`: forgets the names it could be the file of.
    void forgetNamesOf(const std::string& path);

    std::string root_;
    std::vector<std::string> searchPaths_;
    std::string writable_;
    std::function<bool(Op, const std::string&)> faultHook_;
    std::function<void(const std::string&)> folderSyncedHook_;
    // Requested name -> full path ("" = not found).
    mutable std::unordered_map<std::string, std::string> resolved_;
    std::atomic<uint64_t> epoch_{1};
    mutable std::atomic<uint64_t> lookups_{0};
    mutable std::mutex mutex_;
};

}  // namespace engine
