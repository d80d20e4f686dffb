/*
 * Turns content names into full paths and reads the files behind them. A relative name goes
 * through a remembered-answer table first, then the root, then the search paths, and the outcome,
 * found or not, is kept for next time. An epoch counter ties this together: each change that could
 * alter an answer drops table entries and moves the counter, so a lookup that was running
 * meanwhile does not store its result. One mutex guards settings, hooks and table, and lookups
 * release it before they touch the disk.
 */
#include "engine/io/Files.h"

#include <atomic>
#include <cerrno>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/posix/PosixFileOps.h"

namespace engine {

namespace {

bool isAbsolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

// An empty folder leaves the name as it is, so an empty root means the working folder. An empty
// name yields the folder with a closing slash: "/a" and "" give "/a/".
std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

// Every stat and open made to find or read a file is counted (getLookupCount).
bool isRegularFile(const std::string& path, std::atomic<uint64_t>& lookups) {
    lookups.fetch_add(1, std::memory_order_relaxed);
    return posix::isRegularFile(path);
}

template <typename Container>
bool readWhole(const std::string& path, Container& out, std::atomic<uint64_t>& lookups) {
    lookups.fetch_add(1, std::memory_order_relaxed);
    return posix::readWhole(path, out);
}

// No "." or ".." parts, no empty parts: one spelling per file, so a written path can be
// matched against the names it may answer.
bool isPlainRelative(const std::string& name) {
    if (name.empty() || name[0] == '/') return false;
    std::size_t start = 0;
    // The bound is inclusive so that a trailing slash is caught: for "a/" the second pass starts
    // at 2, equal to the size, finds an empty part and refuses the name.
    while (start <= name.size()) {
        std::size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        const std::size_t len = end - start;
        if (len == 0) return false;
        if (len == 1 && name[start] == '.') return false;
        if (len == 2 && name[start] == '.' && name[start + 1] == '.') return false;
        start = end + 1;
    }
    return true;
}

std::string withoutDotSlash(std::string path) {
    while (path.size() >= 2 && path[0] == '.' && path[1] == '/') path.erase(0, 2);
    return path;
}

}  // namespace

Files& Files::instance() {
    static Files files;
    return files;
}

void Files::setResourceRoot(const std::string& root) {
    std::lock_guard<std::mutex> lock(mutex_);
    root_ = root;
    forgetResolutionLocked();
}

void Files::addSearchPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.push_back(path);
    forgetResolutionLocked();
}

void Files::clearSearchPaths() {
    std::lock_guard<std::mutex> lock(mutex_);
    searchPaths_.clear();
    forgetResolutionLocked();
}

// The caller holds mutex_, which is not recursive. Clearing the table alone would not do, since a
// lookup already asking the disk under the old settings could put its answer back afterwards.
void Files::forgetResolutionLocked() {
    resolved_.clear();
    epoch_.fetch_add(1, std::memory_order_acq_rel);
}

bool Files::isCacheable(const std::string& name) const {
    // forgetNamesOf matches names by their text against a normalised path, so a spelling such as
    // "a/../b.png" would never be matched and its entry would outlive a change to the file.
    if (!isPlainRelative(name)) return false;
    // Names inside the writable folder change under the game's feet; they are always looked up.
    const std::string writable = withoutDotSlash(writable_);
    return writable.empty() || isAbsolute(writable) ||
           name.compare(0, writable.size(), writable) != 0;
}

std::string Files::fullPathFor(const std::string& name) const {
    if (name.empty()) return std::string();
    if (isAbsolute(name)) return isRegularFile(name, lookups_) ? name : std::string();
    std::string root;
    std::vector<std::string> paths;
    bool cacheable = false;
    uint64_t epoch = 0;
    {
        // Settings and epoch are copied under one lock, so they belong together, and the slow disk
        // calls below run without blocking other threads.
        std::lock_guard<std::mutex> lock(mutex_);
        cacheable = isCacheable(name);
        if (cacheable) {
            auto it = resolved_.find(name);
            // May be the empty string: a remembered "not found" is a hit too and costs no disk
            // call.
            if (it != resolved_.end()) return it->second;
        }
        root = root_;
        paths = searchPaths_;
        epoch = epoch_.load(std::memory_order_relaxed);
    }
    std::string found;
    std::string candidate = join(root, name);
    if (isRegularFile(candidate, lookups_)) {
        found = candidate;
    } else {
        for (const auto& searchPath : paths) {
            // With root "res" and search path "hd", the name "a.png" is tried as "res/a.png", then
            // "res/hd/a.png"; an absolute search path ignores the root.
            std::string folder = isAbsolute(searchPath) ? searchPath : join(root, searchPath);
            candidate = join(folder, name);
            if (isRegularFile(candidate, lookups_)) {
                found = candidate;
                break;
            }
        }
    }
    if (cacheable) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Something changed while the file system was asked: the answer may be stale.
        if (epoch == epoch_.load(std::memory_order_relaxed)) resolved_.emplace(name, found);
    }
    return found;
}

// Takes mutex_ itself, so it must not be called with it held. Writing "/res/ui/a.png" drops the
// entries "ui/a.png" and "a.png" but not "i/a.png", which does not begin after a slash.
void Files::forgetNamesOf(const std::string& path) {
    std::string written = std::filesystem::path(path).lexically_normal().string();
    written = withoutDotSlash(written);
    std::lock_guard<std::mutex> lock(mutex_);
    // Any name this file could answer is a tail of its path after a "/" (or the whole path).
    std::erase_if(resolved_, [&](const auto& entry) {
        const std::string& name = entry.first;
        if (written.size() < name.size()) return false;
        if (written.compare(written.size() - name.size(), name.size(), name) != 0) return false;
        return written.size() == name.size() || written[written.size() - name.size() - 1] == '/';
    });
    // Moved even if no entry was dropped, because a lookup still under way may hold an outdated
    // answer that is not in the table yet.
    epoch_.fetch_add(1, std::memory_order_acq_rel);
}

std::string Files::nameForLog(const std::string& path) const {
    std::vector<std::string> folders;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        folders.push_back(writable_);
        for (const auto& searchPath : searchPaths_) {
            if (isAbsolute(searchPath)) folders.push_back(join(searchPath, ""));
        }
        folders.push_back(root_);
    }
    // The first matching folder wins, the writable one before the content folders. The closing
    // slash keeps "/save" from claiming "/saves/x"; the folder itself, given without its slash, is
    // named ".".
    for (std::string folder : folders) {
        if (folder.empty()) continue;
        if (folder.back() != '/') folder += '/';
        if (path.size() > folder.size() && path.compare(0, folder.size(), folder) == 0)
            return path.substr(folder.size());
        if (path + "/" == folder) return ".";
    }
    return path;
}

void Files::setWritablePath(const std::string& path) {
    // Relative names would otherwise be resolved through the root and search paths on reading
    // while writes land below the working folder.
    const std::string given = path.empty() ? std::string("./") : path;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(given, ec);
    std::string folder = ec ? given : absolute.lexically_normal().string();
    if (folder.back() != '/') folder += '/';
    // Failure is only logged, and the folder is still adopted below.
    if (!createDirectories(folder)) log("Files: cannot create writable folder %s", folder.c_str());
    std::lock_guard<std::mutex> lock(mutex_);
    writable_ = folder;
    forgetResolutionLocked();
}

bool Files::exists(const std::string& name) const {
    return !fullPathFor(name).empty();
}

bool Files::readText(const std::string& name, std::string& out) const {
    // Cleared first so that a name found nowhere leaves no old content behind.
    out.clear();
    std::string path = fullPathFor(name);
    return !path.empty() && readWhole(path, out, lookups_);
}

bool Files::readBytes(const std::string& name, std::vector<uint8_t>& out) const {
    out.clear();
    std::string path = fullPathFor(name);
    return !path.empty() && readWhole(path, out, lookups_);
}

// A missing file and an empty one both give "" here; the overload with a result tells them apart.
std::string Files::readText(const std::string& name) const {
    std::string out;
    readText(name, out);
    return out;
}

bool Files::existsAt(const std::string& path) const {
    return !path.empty() && isRegularFile(path, lookups_);
}

bool Files::readTextAt(const std::string& path, std::string& out) const {
    out.clear();
    return !path.empty() && readWhole(path, out, lookups_);
}

void Files::setFolderSyncedHook(std::function<void(const std::string& folder)> hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    folderSyncedHook_ = std::move(hook);
}

bool Files::createDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    // The outcome is judged by what is on disk, because create_directories also returns false when
    // the folder already exists.
    return std::filesystem::is_directory(path, ec);
}

void Files::setFaultHook(std::function<bool(Op, const std::string& path)> hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    faultHook_ = std::move(hook);
}

bool Files::fault(Op op, const std::string& path) const {
    std::function<bool(Op, const std::string&)> hook;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The hook is copied and then called unlocked, so it may call back into this class without
        // deadlocking.
        hook = faultHook_;
    }
    if (!hook || !hook(op, path)) return false;
    // Gives the injected failure the errno of a real I/O error.
    errno = EIO;
    return true;
}

}  // namespace engine
