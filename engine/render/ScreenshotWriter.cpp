/*
 * Saves RGBA frames as PNG files on one background thread, so that compression and disk work need
 * not hold up the caller. write() queues a frame, run() takes frames in order and passes each to
 * writeOne(), and used pixel buffers come back through blankFrame(). One mutex guards the queue,
 * the spare buffers, the flags and the failure count. Without a worker thread, write() does the
 * whole job before it returns.
 */
#include "engine/render/ScreenshotWriter.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <utility>

#include "engine/base/Log.h"
#include "engine/base/Threads.h"
#include "engine/render/PngEncoder.h"

namespace engine {

namespace {

// Frame buffers kept for reuse; more would only hold memory a steady run never asks for again.
constexpr std::size_t kMaxSpare = 2;

}  // namespace

ScreenshotWriter::ScreenshotWriter(std::size_t maxWaiting)
    : maxWaiting_(maxWaiting > 0 ? maxWaiting : 1) {
    if (!kThreadsAvailable) return;
    try {
        worker_ = std::thread([this] { run(); });
    } catch (const std::system_error& e) {
        log("ScreenshotWriter: no thread (%s); frames are written as they come", e.what());
    }
}

ScreenshotWriter::~ScreenshotWriter() {
    finish();
    {
        // Set under the lock, so the worker cannot miss it between testing its condition and going
        // to sleep.
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

ScreenshotWriter::Frame ScreenshotWriter::blankFrame() {
    Frame frame;
    std::lock_guard<std::mutex> lock(mutex_);
    if (!spare_.empty()) {
        // A reused buffer still has its old size and pixels, so the caller must resize and
        // overwrite it.
        frame.rgba = std::move(spare_.back());
        spare_.pop_back();
    }
    return frame;
}

void ScreenshotWriter::write(Frame frame) {
    if (!worker_.joinable()) {
        const bool ok = writeOne(frame);
        std::lock_guard<std::mutex> lock(mutex_);
        if (!ok) ++failures_;
        if (spare_.size() < kMaxSpare) spare_.push_back(std::move(frame.rgba));
        return;
    }
    std::unique_lock<std::mutex> lock(mutex_);
    // Blocks while the queue is full: with maxWaiting_ 2, one frame being written and two queued
    // make a fourth write() wait.
    changed_.wait(lock, [this] { return waiting_.size() < maxWaiting_; });
    waiting_.push_back(std::move(frame));
    lock.unlock();
    changed_.notify_all();
}

void ScreenshotWriter::finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    // An empty queue is not enough, since the last frame taken from it may still be being written.
    changed_.wait(lock, [this] { return waiting_.empty() && !busy_; });
}

int ScreenshotWriter::failures() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return failures_;
}

void ScreenshotWriter::run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
        if (waiting_.empty()) return;  // stopping, nothing left
        Frame frame = std::move(waiting_.front());
        waiting_.pop_front();
        // Set under the same lock as the pop, so finish() never sees an empty queue and an idle
        // worker too early.
        busy_ = true;
        lock.unlock();
        changed_.notify_all();  // room for the next frame
        const bool ok = writeOne(frame);
        lock.lock();
        busy_ = false;
        if (!ok) ++failures_;
        if (spare_.size() < kMaxSpare) spare_.push_back(std::move(frame.rgba));
        changed_.notify_all();
    }
}

bool ScreenshotWriter::writeOne(const Frame& frame) {
    if (frame.width <= 0 || frame.height <= 0 ||
        frame.rgba.size() < std::size_t(frame.width) * std::size_t(frame.height) * 4) {
        log("ScreenshotWriter: no pixels for \"%s\" (%d x %d)", frame.path.c_str(), frame.width,
            frame.height);
        return false;
    }
    // Beside the final name first, so that a file under that name is always whole.
    const std::string partial = frame.path + ".part";
    // On failure writePng removes its own partial file, so only a failed rename needs cleaning up
    // here.
    if (!writePng(partial, frame.width, frame.height, frame.rgba.data(),
                  std::size_t(frame.width) * 4))
        return false;
    if (std::rename(partial.c_str(), frame.path.c_str()) != 0) {
        log("ScreenshotWriter: cannot rename \"%s\" to \"%s\": %s", partial.c_str(),
            frame.path.c_str(), std::strerror(errno));
        std::remove(partial.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
