/*
 * Answers start() with a clip's timing alone, read from the file's headers and cached by path, and
 * plays nothing.
 */
#include "engine/audio/silent/SilentAudioBackend.h"

#include "engine/audio/OggVorbisInfo.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"

namespace engine {

bool SilentAudioBackend::start(int, const std::string& fullPath, const PlayOptions&, ClipTiming& timing) {
    auto known = timings_.find(fullPath);
    if (known == timings_.end()) {
        OggVorbisInfo info;
        // A file that fails is not cached, so each later start reads it and logs again.
        if (!readOggVorbisInfo(fullPath, info)) {
            log("audio: not an Ogg Vorbis file: %s",
                Files::instance().nameForLog(fullPath).c_str());
            return false;
        }
        known = timings_.emplace(fullPath, ClipTiming{info.durationSeconds(), info.loopStartSeconds()}).first;
    }
    timing = known->second;
    return true;
}

}  // namespace engine
