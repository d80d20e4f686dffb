/*
 * Turns the command line into Options, or into a message saying why it is refused. parseOptions()
 * reads the arguments from left to right, hands each value to a small strict parser, and checks
 * combinations only after the last argument, so the order of options does not matter there. The
 * parsers write a number out only once the whole text has been accepted. The range checks and
 * parseBattle() stand outside the anonymous namespace because other code shares them.
 */
#include "host/Options.h"

#include <algorithm>
#include <charconv>
#include <string_view>

#include "engine/base/CharConv.h"

namespace host {

namespace {

// The end pointer must reach the end of the text, so "12x" is refused although from_chars reads 12
// from it. Empty text and numbers too large for 64 bits come back as an error code, and out then
// keeps its old value.
bool parsePositive(std::string_view text, int64_t& out) {
    int64_t value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || value <= 0) return false;
    out = value;
    return true;
}

// Zero is a valid seed, unlike in parsePositive(). from_chars takes no minus sign for an unsigned
// type, so "-1" is refused instead of wrapping round, and 4294967296 is refused as out of range.
bool parseSeed(std::string_view text, uint32_t& out) {
    uint32_t value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || text.empty()) return false;
    out = value;
    return true;
}

bool parseClock(std::string_view text, int64_t& out) {
    int64_t value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || text.empty()) return false;
    // A negative number such as "-5" parses well and is turned away only here.
    if (!isClockInRange(value)) return false;
    out = value;
    return true;
}

bool parseStep(std::string_view text, double& out) {
    double value = 0;
    auto r = engine::fromCharsGeneral(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || text.empty()) return false;
    if (!isStepInRange(value)) return false;
    out = value;
    return true;
}

}  // namespace

bool isClockInRange(int64_t seconds) { return seconds >= 0 && seconds <= kLastClockSecond; }

// A NaN fails both comparisons and so counts as out of range.
bool isStepInRange(double seconds) { return seconds > 0 && seconds <= kLongestStep; }

// "12:hard" gives level 12 with hard set, and "12" gives level 12 without it. "12:" is refused
// because the part after the colon must be exactly "hard", and ":hard" because no digits are left.
// The hard flag is written even when the text is refused; the level is written only on success.
bool parseBattle(std::string_view text, int& level, bool& hard) {
    hard = false;
    if (size_t colon = text.find(':'); colon != std::string_view::npos) {
        if (text.substr(colon + 1) != "hard") return false;
        hard = true;
        text = text.substr(0, colon);
    }
    int value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || text.empty() || value <= 0) return false;
    level = value;
    return true;
}

// An explicit frame count wins over every cap. The campaign is tested before autoplay because
// --campaign switches autoplay on too; the other way round, a campaign would stop at the smaller
// autoplay cap.
int64_t headlessFrameLimit(const Options& options) {
    if (options.frames > 0) return options.frames;
    if (options.campaign) return kCampaignFrameCap;
    return options.autoplay ? kAutoplayFrameCap : kHeadlessFrameCap;
}

ParsedOptions parseOptions(int argc, const char* const* argv) {
    ParsedOptions result;
    Options& o = result.options;
    // Returns a copy of the result, so a refusal also carries the options read up to that point.
    auto error = [&result](std::string message) {
        result.status = ParsedOptions::Status::Error;
        result.message = std::move(message);
        return result;
    };

    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        std::string_view name = arg;
        std::string_view inlineValue;
        bool hasInlineValue = false;
        // Only the first '=' splits, so "--log=a=b" names the file "a=b". Arguments without the
        // leading "--" stay whole.
        if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
            hasInlineValue = true;
        }
        // Fetches the option's value: after '=' or the next argument.
        auto value = [&](std::string_view& out) {
            // The flag, not the text, tells whether a value was given: "--log=" has one that is
            // empty, and the next argument must not be taken in its place.
            if (hasInlineValue) {
                out = inlineValue;
                return true;
            }
            if (i + 1 >= argc) return false;
            // Moving the loop's own index keeps the value from being read as an option on the next
            // round. The argument is taken as it stands, even when it begins with dashes.
            out = argv[++i];
            return true;
        };
        auto flag = [&](bool& target) {
            // Refuses "--headless=0" as well as "--headless=", so a switch cannot seem to be
            // turned off by a value.
            if (hasInlineValue) return false;
            target = true;
            return true;
        };

        std::string_view v;
        // Help ends the parsing at once: later arguments are not read and the combination checks
        // are skipped, but a bad argument before it has already been reported.
        if (name == "--help" || name == "-h") {
            result.status = ParsedOptions::Status::Help;
            return result;
        } else if (name == "--headless") {
            if (!flag(o.headless)) return error("--headless takes no value");
        } else if (name == "--engine-demo") {
            if (!flag(o.engineDemo)) return error("--engine-demo takes no value");
        } else if (name == "--actor-demo") {
            if (!flag(o.actorDemo)) return error("--actor-demo takes no value");
        } else if (name == "--frames") {
            if (!value(v)) return error("--frames needs a number of frames");
            if (!parsePositive(v, o.frames)) {
                return error("--frames needs a whole number above 0, not '" + std::string(v) + "'");
            }
        } else if (name == "--screenshot-every") {
            if (!value(v)) return error("--screenshot-every needs a number of frames");
            if (!parsePositive(v, o.screenshotEvery)) {
                return error("--screenshot-every needs a whole number above 0, not '" + std::string(v) + "'");
            }
        } else if (name == "--audio-capture") {
            // An empty string in Options means that the option was not given, so an empty value is
            // refused here instead of being silently ignored. The other file and folder options do
            // the same.
            if (!value(v) || v.empty()) return error("--audio-capture needs a file");
            o.audioCaptureFile = std::string(v);
        } else if (name == "--screenshot-dir" || name == "--writable" || name == "--content") {
            if (!value(v) || v.empty()) return error(std::string(name) + " needs a folder");
            std::string& target = name == "--screenshot-dir" ? o.screenshotDir
                                  : name == "--writable"     ? o.writableDir
                                                             : o.contentDir;
            target = std::string(v);
        } else if (name == "--seed") {
            if (!value(v)) return error("--seed needs a number");
            uint32_t seed = 0;
            if (!parseSeed(v, seed)) {
                return error("--seed needs a whole number from 0 to 4294967295, not '" + std::string(v) + "'");
            }
            o.seed = seed;
        } else if (name == "--autoplay") {
            if (!flag(o.autoplay)) return error("--autoplay takes no value");
        } else if (name == "--debug-cfg") {
            if (!flag(o.debugConfig)) return error("--debug-cfg takes no value");
        } else if (name == "--log") {
            if (!value(v) || v.empty()) return error("--log needs a file");
            o.logFile = std::string(v);
        } else if (name == "--account-server") {
            if (!value(v) || v.empty()) return error("--account-server needs a base URL");
            std::string url(v);
            if (url.rfind("http://", 0) != 0 && url.rfind("https://", 0) != 0) {
                return error("--account-server needs an http:// or https:// URL, not '" + url + "'");
            }
            if (url.back() == '/')
                return error("--account-server takes the base URL without a trailing \"/\", not '" + url + "'");
            o.accountServer = url;
        } else if (name == "--clock") {
            if (!value(v)) return error("--clock needs a Unix time in seconds");
            int64_t seconds = 0;
            if (!parseClock(v, seconds)) {
                return error("--clock needs whole seconds since 1970 (UTC), not '" +
                             std::string(v) + "'");
            }
            // The field is optional, so a start at second 0 differs from no clock at all.
            o.clock = seconds;
        } else if (name == "--record" || name == "--replay") {
            if (!value(v) || v.empty()) return error(std::string(name) + " needs a file");
            (name == "--record" ? o.recordFile : o.replayFile) = std::string(v);
        } else if (name == "--verify") {
            if (!flag(o.verify)) return error("--verify takes no value");
        } else if (name == "--step") {
            if (!value(v)) return error("--step needs a number of seconds");
            double step = 0;
            if (!parseStep(v, step))
                return error("--step needs seconds above 0 and at most 0.25, not '" + std::string(v) + "'");
            o.step = step;
        } else if (name == "--campaign") {
            if (!flag(o.campaign)) return error("--campaign takes no value");
            // Must be set here, since the run settings and the end-of-road test look at autoplay
            // alone.
            o.autoplay = true;
        } else if (name == "--battle") {
            if (!value(v)) return error("--battle needs a level");
            // Given twice, the last one counts in full: "--battle 3:hard --battle 5" ends as level
            // 5 without hard, because parseBattle() clears the flag first.
            if (!parseBattle(v, o.battleLevel, o.battleHard))
                return error("--battle needs a level id, optionally followed by :hard, not '" + std::string(v) + "'");
        } else {
            // Shows the argument with any "=value" part. Words without dashes end here too.
            return error("unknown option '" + std::string(arg) + "'");
        }
    }
    // From here on only the first broken rule is reported.
    if (o.verify && o.replayFile.empty()) return error("--verify needs --replay");
    // A level above 0 means that --battle was given, since parseBattle() refuses 0.
    if (o.campaign && o.battleLevel > 0) return error("--campaign and --battle exclude each other");
    if (!o.recordFile.empty() && !o.replayFile.empty()) return error("--record and --replay exclude each other");
    // A replay never runs in the player's own folder, not even a missing one it would create.
    if (!o.replayFile.empty() && o.writableDir.empty())
        return error("--replay needs --writable with a new or empty folder");
    // Tests whether a step was given, not its value; the clock test below works the same way, so
    // "--clock 0" needs --headless too.
    if (o.step && !o.headless) return error("--step needs --headless");
    // A window runs in real time; only a headless run can step the clock with its frames.
    if (o.clock && !o.headless) return error("--clock needs --headless");
    // The status is still Run, its default, as every refusal has returned earlier.
    return result;
}

std::string usage(const std::string& program) {
    // One entry per option (--check-content is read by host/ContentCheckOption); keep the list
    // in step with parseOptions() and the README.
    static const char* const kOptions[][2] = {
        {"--headless", "no window; fixed 1/60 s steps, draws only the frames it captures"},
        {"--frames N",
         "run N frames, then exit (default headless: until the autoplay's road\n"
         "                        ends, else 36000 frames; autoplay at most 300000)"},
        {"--screenshot-dir DIR", "write shot-NNNNNN.png (frame number) into DIR"},
        {"--screenshot-every N", "capture every N-th frame (default 60)"},
        {"--audio-capture FILE",
         "write the run's mixed sound to FILE (16-bit stereo WAV); headless it is\n"
         "                        mixed in step with the frames"},
        {"--writable DIR", "folder for the save file and settings"},
        {"--content DIR", "content folder (images, layouts, data)"},
        {"--engine-demo", "show the engine's demo scene instead of the game"},
        {"--actor-demo", "show the heroes, artifacts and monsters with their shots"},
        {"--seed N", "seed of every random generator (default: from the clock)"},
        {"--autoplay", "tap and drag by itself wherever the game waits for the player"},
        {"--log FILE", "also write the log to FILE"},
        {"--debug-cfg", "apply debug_cfg.json from the writable folder at launch"},
        {"--account-server URL", "base URL of the account server, no trailing \"/\" (default: none)"},
        {"--clock SECONDS",
         "headless only: the wall clock starts at this Unix time and advances\n"
         "                        with the frames; dates in UTC"},
        {"--record FILE", "write a recording of the run (inputs, replies, steps, checkpoints)"},
        {"--replay FILE",
         "play a recording back into a new or empty --writable folder; real\n"
         "                        input and the pilot are ignored"},
        {"--verify", "with --replay: compare every checkpoint; a desync exits with 3"},
        {"--step SECONDS", "headless only: the fixed frame step (default 1/60)"},
        {"--battle LEVEL[:hard]", "start straight into the level's loading screen and battle"},
        {"--campaign",
         "play on from the profile as a thrifty player, every level of both\n"
         "                        difficulties (implies --autoplay)"},
        {"--check-content [DIR]", "check a content folder (default: the built-in one) and exit"},
        {"--help", "show this help"},
    };
    std::string text = "usage: " + program +
                       " [--headless] [--frames N] [--screenshot-dir DIR] [--screenshot-every N]\n"
                       "       [--writable DIR] [--content DIR] [--engine-demo] [--actor-demo] [--seed N]\n"
                       "       [--autoplay] [--log FILE] [--debug-cfg] [--account-server URL]\n"
                       "       [--clock SECONDS] [--record FILE] [--replay FILE [--verify]]\n"
                       "       [--step SECONDS] [--battle LEVEL[:hard]] [--audio-capture FILE] [--campaign]\n"
                       "       " + program + " --check-content [DIR]\n";
    for (const auto& [option, what] : kOptions) {
        std::string line = "  " + std::string(option);
        // Pads the option to column 24, where the continuation lines in the table also start. "
        // --battle LEVEL[:hard]" is 23 characters and just fits with one space; a longer option
        // would still get one space but push its text out of line.
        line.resize(std::max<std::size_t>(line.size() + 1, 24), ' ');
        text += line + what + "\n";
    }
    return text;
}

}  // namespace host
