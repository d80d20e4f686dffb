/*
 * Reports how long a sound would last without playing it, measuring each file from its headers and
 * remembering the result by path.
 */
#include "engine/audio/silent/SilentAudioBackend.h"

#include "engine/audio/OggVorbisInfo.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"

namespace engine {

bool SilentAudioBackend::start(int, const std::string& fullPath, bool, float, double& durationSeconds) {
    auto known = durations_.find(fullPath);
    if (known == durations_.end()) {
        OggVorbisInfo info;
        // A failure is not remembered, so the next start reads the file and logs again.
        if (!readOggVorbisInfo(fullPath, info)) {
            log("audio: not an Ogg Vorbis file: %s",
                Files::instance().nameForLog(fullPath).c_str());
            return false;
        }
        known = durations_.emplace(fullPath, info.durationSeconds()).first;
    }
    durationSeconds = known->second;
    return true;
}

}  // namespace engine
