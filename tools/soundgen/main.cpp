// soundgen: synthesises one sound of the sample content and encodes it with oggenc.
//   soundgen <name> <work.wav> <out.ogg> <oggenc>
// Names are the game's sound names; "<name>_take2" and "<name>_take3" are the other takes of
// a frequent effect. Music carries its loop start as the Vorbis comment LOOPSTART=<sample>.

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Effects.h"
#include "Music.h"

extern char** environ;

namespace {

// Effects sit a little lower than music: several of them meet in the mix.
constexpr float kMusicPeak = 0.85f;
constexpr float kEffectPeak = 0.8f;
constexpr float kEffectQuality = 2.f;

// "<base>_take<N>" → base and take index N - 1; anything else is take 0 of itself.
void splitTake(const std::string& name, std::string& base, int& take) {
    base = name;
    take = 0;
    const std::size_t at = name.rfind("_take");
    if (at == std::string::npos || at + 6 != name.size()) return;
    const char n = name.back();
    if (n < '2' || n > '3') return;
    base = name.substr(0, at);
    take = n - '1';
}

int run(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: soundgen <name> <work.wav> <out.ogg> <oggenc>\n");
        return 2;
    }
    const std::string name = argv[1], wav = argv[2], ogg = argv[3], oggenc = argv[4];
    std::string base;
    int take = 0;
    splitTake(name, base, take);
    soundgen::Track track;
    float peak = kMusicPeak;
    if (take == 0 && soundgen::music(name, track)) {
    } else if (soundgen::effect(base, take, track.buffer)) {
        peak = kEffectPeak;
        track.quality = kEffectQuality;
    } else {
        std::fprintf(stderr, "soundgen: no recipe for \"%s\"\n", name.c_str());
        return 2;
    }
    if (!soundgen::writeWav(track.buffer, wav, peak)) {
        std::fprintf(stderr, "soundgen: cannot write %s\n", wav.c_str());
        return 1;
    }
    char quality[16];
    std::snprintf(quality, sizeof quality, "%.1f", double(track.quality));
    std::vector<std::string> args = {oggenc, "--quiet", "--quality", quality, "--output", ogg};
    if (track.buffer.loop && track.buffer.loopStart > 0) {
        args.push_back("--comment");
        args.push_back("LOOPSTART=" + std::to_string(track.buffer.loopStart));
    }
    args.push_back(wav);
    if (const int code = run(args); code != 0) {
        std::fprintf(stderr, "soundgen: %s failed (%d) for %s\n", oggenc.c_str(), code, name.c_str());
        return 1;
    }
    std::remove(wav.c_str());
    return 0;
}
