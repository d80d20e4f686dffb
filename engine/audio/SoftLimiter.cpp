#include "engine/audio/SoftLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// The gain recovers by about two thirds in this time after the last loud peak.
constexpr float kReleaseSeconds = 0.25f;

// The level a peak of `p` is brought to: itself under the knee, then a curve that leaves the
// knee with slope 1 and approaches the ceiling (reaching it only for huge peaks).
float shaped(float p) {
    if (p <= SoftLimiter::kKnee) return p;
    const float room = SoftLimiter::kCeiling - SoftLimiter::kKnee;
    return SoftLimiter::kKnee + room * std::tanh((p - SoftLimiter::kKnee) / room);
}

}  // namespace

SoftLimiter::SoftLimiter(int sampleRate)
    : release_(1.0f - std::exp(-1.0f / (kReleaseSeconds * float(std::max(sampleRate, 1))))) {}

void SoftLimiter::process(float* stereo, std::size_t frames) {
    for (std::size_t i = 0; i < frames; ++i) {
        float& l = stereo[2 * i];
        float& r = stereo[2 * i + 1];
        const float peak = std::max(std::fabs(l), std::fabs(r));
        gain_ += (1.0f - gain_) * release_;
        // A peak that the recovering gain would lift over the curve lowers the gain at once.
        if (peak * gain_ > kKnee) gain_ = std::min(gain_, shaped(peak) / peak);
        l *= gain_;
        r *= gain_;
    }
}

}  // namespace engine
