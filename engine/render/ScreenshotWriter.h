#pragma once
// Screenshots written off the game thread: the caller hands over a frame's pixels as read back,
// and one worker encodes each as a PNG and writes it, in the order handed over. A file appears
// under its name only once it is complete (written beside it, then renamed). The same pixels
// give the same bytes, so two runs that hand over the same frames write the same files.
//
// At most `maxWaiting` frames wait for the worker: a caller that gets ahead waits for room,
// which bounds the memory the frames take. finish() (and the destructor) return once every
// frame handed over is on disk or has failed. Where the build has no threads, each frame is
// written at once by the call that hands it over.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

class ScreenshotWriter {
public:
    // One frame: RGBA rows top to bottom, 4 bytes a pixel.
    struct Frame {
        std::string path;
        int width = 0, height = 0;
        std::vector<uint8_t> rgba;
    };

    explicit ScreenshotWriter(std::size_t maxWaiting = 2);
    ~ScreenshotWriter();
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

    // A frame whose pixel buffer is one a written frame left behind (so that a steady run
    // allocates no new frame buffers); fill it and hand it to write().
    Frame blankFrame();
    // Hands the frame over; waits while `maxWaiting` frames are still waiting.
    void write(Frame frame);
    // Waits until every frame handed over is written or has failed.
    void finish();
    // Frames that could not be written (each logged), among those finished.
    int failures() const;

private:
    void run();
    static bool writeOne(const Frame& frame);

    const std::size_t maxWaiting_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Frame> waiting_;
    std::vector<std::vector<uint8_t>> spare_;  // buffers of written frames, for reuse
    bool busy_ = false;                        // the worker holds a frame
    bool stopping_ = false;
    int failures_ = 0;
    std::thread worker_;
};

}  // namespace engine
