// Files' writes, renames and folder syncs through POSIX calls: each failing step is named with
// its errno, and the fault hook can fail any of them in tests.
#include "engine/io/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/posix/PosixFileOps.h"

namespace engine {

namespace {

// Keeps writing until all of data has gone out, since one write call may take only part of it: of
// 10 bytes, a first call taking 4 leaves p four bytes on and left at 6. A signal that interrupts
// the call only causes another try, and empty data succeeds without a call.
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

}  // namespace

// Writes and syncs a temporary sibling, then renames it over path, so a reader of path sees the
// old content or the new, never a half-written file. step names the first failure and makes the
// later steps skip themselves. The fsync has to precede the rename, or a power cut could leave the
// new name pointing at data that never reached the disk.
bool Files::writeDurably(const std::string& path, const std::string& data) {
    const std::string temp = posix::temporaryNameFor(path);
    const char* step = nullptr;
    int err = 0;

    int fd = -1;
    if (fault(Op::Open, path)) {
        step = "open";
        err = EIO;
    } else {
        // O_EXCL refuses a name that already exists, so this call never writes into another
        // writer's temporary file.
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
    // Runs after a failed write or fsync too, so the descriptor is not leaked; a close error is
    // reported only when no earlier step failed.
    if (fd >= 0 && ::close(fd) != 0 && !step) {
        step = "close";
        err = errno;
    }
    if (!step && (fault(Op::Rename, path) || ::rename(temp.c_str(), path.c_str()) != 0)) {
        step = "rename";
        err = errno ? errno : EIO;
    }
    if (step) {
        // A negative fd means this call created no temporary file, so there is nothing of its own
        // to delete.
        if (fd >= 0) ::unlink(temp.c_str());
        log("Files: cannot write %s (%s: %s)", nameForLog(path).c_str(), step, std::strerror(err));
        return false;
    }
    forgetNamesOf(path);
    // The new content is in place; a failed folder sync only means the rename may not
    // survive a power cut, which the caller still hears about.
    return fsyncDirectory(posix::parentFolder(path));
}

// Overwrites path in place: O_TRUNC drops the old content at open, so a later failure leaves the
// file empty or partial. Unlike writeDurably it does not sync the folder, so the folder-synced
// hook does not run.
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
    // Both names changed meaning: from no longer exists, and to now holds other content.
    forgetNamesOf(from);
    forgetNamesOf(to);
    return true;
}

bool Files::remove(const std::string& path) {
    std::error_code ec;
    // For a path that does not exist, std::filesystem::remove returns false without setting ec, so
    // a missing file also reports false.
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
    // Read before close, which may overwrite errno.
    int err = errno;
    ::close(fd);
    if (!ok) log("Files: cannot sync folder %s (%s)", nameForLog(dir).c_str(), std::strerror(err));
    if (ok) {
        // The hook is copied under the lock and called after its release, so a hook that takes
        // mutex_ itself does not deadlock. It runs only after a successful sync.
        std::function<void(const std::string&)> synced;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            synced = folderSyncedHook_;
        }
        if (synced) synced(dir);
    }
    return ok;
}

}  // namespace engine
