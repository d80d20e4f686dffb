#pragma once
// The last stage of the mix: keeps a stereo signal under a ceiling below full scale.
// Levels under the knee pass untouched; above it the gain follows a soft curve towards the
// ceiling, drops at once on a peak and recovers slowly, so a loud moment is turned down
// instead of being clipped.

#include <cstddef>

namespace engine {

class SoftLimiter {
public:
    // Full scale is 1.0.
    static constexpr float kKnee = 0.6f;
    static constexpr float kCeiling = 0.92f;

    explicit SoftLimiter(int sampleRate);
    // Limits `frames` interleaved stereo frames in place.
    void process(float* stereo, std::size_t frames);
    // The gain applied to the last frame (1 when nothing is being limited).
    float gain() const { return gain_; }

private:
    float release_;
    float gain_ = 1.0f;
};

}  // namespace engine
