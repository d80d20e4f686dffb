#include "host/Options.h"

#include <charconv>
#include <string_view>

namespace host {

namespace {

bool parsePositive(std::string_view text, int64_t& out) {
    int64_t value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || value <= 0) return false;
    out = value;
    return true;
}

bool parseSeed(std::string_view text, uint32_t& out) {
    uint32_t value = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || text.empty()) return false;
    out = value;
    return true;
}

}  // namespace

ParsedOptions parseOptions(int argc, const char* const* argv) {
    ParsedOptions result;
    Options& o = result.options;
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
        if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
            hasInlineValue = true;
        }
        // Fetches the option's value: after '=' or the next argument.
        auto value = [&](std::string_view& out) {
            if (hasInlineValue) {
                out = inlineValue;
                return true;
            }
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        auto flag = [&](bool& target) {
            if (hasInlineValue) return false;
            target = true;
            return true;
        };

        std::string_view v;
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
            while (url.back() == '/') url.pop_back();
            o.accountServer = url;
        } else {
            return error("unknown option '" + std::string(arg) + "'");
        }
    }
    return result;
}

std::string usage(const std::string& program) {
    return "usage: " + program +
           " [--headless] [--frames N] [--screenshot-dir DIR] [--screenshot-every N]\n"
           "       [--writable DIR] [--content DIR] [--engine-demo] [--actor-demo] [--seed N]\n"
           "       [--autoplay] [--log FILE] [--debug-cfg] [--account-server URL]\n"
           "  --headless            no window; draws only the frames it captures\n"
           "  --frames N            run N frames, then exit\n"
           "  --screenshot-dir DIR  write shot-NNNNNN.png (frame number) into DIR\n"
           "  --screenshot-every N  capture every N-th frame (default 60)\n"
           "  --writable DIR        folder for the save file and settings\n"
           "  --content DIR         content folder (images, layouts, data)\n"
           "  --engine-demo         show the engine's demo scene instead of the game\n"
           "  --actor-demo          show the heroes, artifacts and monsters with their shots\n"
           "  --seed N              seed of the game's random numbers (default: from the clock)\n"
           "  --autoplay            tap and drag by itself wherever the game waits for the player\n"
           "  --log FILE            also write the log to FILE\n"
           "  --debug-cfg           apply debug_cfg.json from the writable folder at launch\n"
           "  --account-server URL  base URL of the account server (default: none, no registration)\n"
           "  --help                show this help\n";
}

}  // namespace host
