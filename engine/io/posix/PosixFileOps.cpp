/*
 * Reads whole files and works out the names a durable write needs. Both readWhole overloads share
 * one template, which sizes the buffer from fstat but trusts only read's end-of-file for the true
 * length. The temporary name stays in the target's folder, so the rename that follows does not
 * cross file systems.
 */
#include "engine/io/posix/PosixFileOps.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace engine::posix {

namespace {

// Whole-file read into any byte container; no shared state, so safe from any thread.
template <typename Container>
bool readWholeInto(const std::string& path, Container& out) {
    out.clear();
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
        // Keeps the requested count above zero, so a read of 0 can only mean end of file. A
        // 10-byte file fills its buffer, grows it to 4111, reads 0 and is cut back to 10.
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

}  // namespace

bool isRegularFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool readWhole(const std::string& path, std::string& out) { return readWholeInto(path, out); }

bool readWhole(const std::string& path, std::vector<uint8_t>& out) { return readWholeInto(path, out); }

std::string temporaryNameFor(const std::string& path) {
    static std::atomic<unsigned> counter{0};
    return path + ".part-" + std::to_string(::getpid()) + "-" +
           std::to_string(counter.fetch_add(1));
}

// "/a/b" gives "/a", "/b" gives "/" and "b" gives ".".
std::string parentFolder(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

}  // namespace engine::posix
