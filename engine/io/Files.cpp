#include "engine/io/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"

namespace engine {

namespace {

bool isAbsolute(const std::string& path) {
    return !path.empty() && path[0] == '/';
}

std::string join(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    if (folder.back() == '/') return folder + name;
    return folder + "/" + name;
}

bool isRegularFile(const std::string& path, std::atomic<uint64_t>& lookups) {
    lookups.fetch_add(1, std::memory_order_relaxed);
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::string parentFolder(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Whole-file read into any byte container; no shared state, so safe from any thread.
template <typename Container>
bool readWhole(const std::string& path, Container& out, std::atomic<uint64_t>& lookups) {
    out.clear();
    lookups.fetch_add(1, std::memory_order_relaxed);
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    out.resize(static_cast<size_t>(st.st_size));
    size_t got = 0;
    bool ok = true;
    while (true) {
        if (got == out.size()) out.resize(out.size() + 4096 + out.size() / 2);  // file may grow
        ssize_t n = ::read(fd, reinterpret_cast<char*>(out.data()) + got, out.size() - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (!ok) {
        out.clear();
        return false;
    }
    out.resize(got);
    return true;
}

bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// No "." or ".." parts, no empty parts: one spelling per file, so a written path can be
// matched against the names it may answer.
bool isPlainRelative(const std::string& name) {
    if (name.empty() || name[0] == '/') return false;
    std::size_t start = 0;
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

std::string temporaryNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".part-" + std::to_string(::getpid()) + "-" +
           std::to_string(counter.fetch_add(1));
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

void Files::forgetResolutionLocked() {
    resolved_.clear();
    epoch_.fetch_add(1, std::memory_order_acq_rel);
}

bool Files::isCacheable(const std::string& name) const {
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
        std::lock_guard<std::mutex> lock(mutex_);
        cacheable = isCacheable(name);
        if (cacheable) {
            auto it = resolved_.find(name);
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
    if (!createDirectories(folder)) log("Files: cannot create writable folder %s", folder.c_str());
    std::lock_guard<std::mutex> lock(mutex_);
    writable_ = folder;
    forgetResolutionLocked();
}

bool Files::exists(const std::string& name) const {
    return !fullPathFor(name).empty();
}

bool Files::readText(const std::string& name, std::string& out) const {
    out.clear();
    std::string path = fullPathFor(name);
    return !path.empty() && readWhole(path, out, lookups_);
}

bool Files::readBytes(const std::string& name, std::vector<uint8_t>& out) const {
    out.clear();
    std::string path = fullPathFor(name);
    return !path.empty() && readWhole(path, out, lookups_);
}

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

bool Files::writeDurably(const std::string& path, const std::string& data) {
    const std::string temp = temporaryNameFor(path);
    const char* step = nullptr;
    int err = 0;

    int fd = -1;
    if (fault(Op::Open, path)) {
        step = "open";
        err = EIO;
    } else {
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            step = "open";
            err = errno;
        }
    }
    if (!step && (fault(Op::Write, path) || !writeAll(fd, data))) {
        step = "write";
        err = errno ? errno : EIO;
    }
    if (!step && (fault(Op::Fsync, path) || ::fsync(fd) != 0)) {
        step = "fsync";
        err = errno ? errno : EIO;
    }
    if (fd >= 0 && ::close(fd) != 0 && !step) {
        step = "close";
        err = errno;
    }
    if (!step && (fault(Op::Rename, path) || ::rename(temp.c_str(), path.c_str()) != 0)) {
        step = "rename";
        err = errno ? errno : EIO;
    }
    if (step) {
        if (fd >= 0) ::unlink(temp.c_str());
        log("Files: cannot write %s (%s: %s)", nameForLog(path).c_str(), step, std::strerror(err));
        return false;
    }
    forgetNamesOf(path);
    // The new content is in place; a failed folder sync only means the rename may not
    // survive a power cut, which the caller still hears about.
    return fsyncDirectory(parentFolder(path));
}

bool Files::writeFile(const std::string& path, const std::string& data) {
    const char* step = nullptr;
    int err = 0;
    int fd = -1;
    if (fault(Op::Open, path)) {
        step = "open";
        err = EIO;
    } else {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        if (fd < 0) {
            step = "open";
            err = errno;
        }
    }
    if (!step && (fault(Op::Write, path) || !writeAll(fd, data))) {
        step = "write";
        err = errno ? errno : EIO;
    }
    if (!step && (fault(Op::Fsync, path) || ::fsync(fd) != 0)) {
        step = "fsync";
        err = errno ? errno : EIO;
    }
    if (fd >= 0 && ::close(fd) != 0 && !step) {
        step = "close";
        err = errno;
    }
    if (fd >= 0) forgetNamesOf(path);  // created or truncated, even when the write failed
    if (step) {
        log("Files: cannot write %s (%s: %s)", nameForLog(path).c_str(), step, std::strerror(err));
        return false;
    }
    return true;
}

bool Files::rename(const std::string& from, const std::string& to) {
    if (fault(Op::Rename, from)) {
        log("Files: cannot rename %s to %s (injected fault)", nameForLog(from).c_str(),
            nameForLog(to).c_str());
        return false;
    }
    if (::rename(from.c_str(), to.c_str()) != 0) {
        const int err = errno;
        log("Files: cannot rename %s to %s (%s)", nameForLog(from).c_str(), nameForLog(to).c_str(),
            std::strerror(err));
        return false;
    }
    forgetNamesOf(from);
    forgetNamesOf(to);
    return true;
}

bool Files::remove(const std::string& path) {
    std::error_code ec;
    const bool removed = std::filesystem::remove(path, ec) && !ec;
    if (removed) forgetNamesOf(path);
    return removed;
}

bool Files::fsyncDirectory(const std::string& dir) {
    if (fault(Op::FsyncDir, dir)) {
        log("Files: cannot sync folder %s (injected fault)", nameForLog(dir).c_str());
        return false;
    }
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        log("Files: cannot sync folder %s (%s)", nameForLog(dir).c_str(), std::strerror(err));
        return false;
    }
    bool ok = ::fsync(fd) == 0;
    int err = errno;
    ::close(fd);
    if (!ok) log("Files: cannot sync folder %s (%s)", nameForLog(dir).c_str(), std::strerror(err));
    if (ok) {
        std::function<void(const std::string&)> synced;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            synced = folderSyncedHook_;
        }
        if (synced) synced(dir);
    }
    return ok;
}

void Files::setFolderSyncedHook(std::function<void(const std::string& folder)> hook) {
    std::lock_guard<std::mutex> lock(mutex_);
    folderSyncedHook_ = std::move(hook);
}

bool Files::createDirectories(const std::string& path) {
    if (path.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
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
        hook = faultHook_;
    }
    if (!hook || !hook(op, path)) return false;
    errno = EIO;
    return true;
}

}  // namespace engine
