/*
 * Parses the text of a recording into a Recording and stops at the first line that breaks the
 * format, with a message that names the line. read() walks the lines, and readLine() splits each
 * one and picks the record by its first word. The small checks return false after noting the
 * reason, so they chain with && and the first failure decides the message. Members carry what must
 * be known across lines: the header lines seen, whether frame records have begun, and the last
 * frame of each kind of record. They are not reset, so each text needs a fresh Reader.
 */
#include "replay/RecordingReader.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <vector>

#include "replay/RecordingFormat.h"

namespace replay {

namespace {

// The fields are views into the line, so they are valid only as long as the text is. An empty line
// gives one empty field, so f[0] exists for every line.
std::vector<std::string_view> splitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    // With <= a trailing space still yields a last, empty field: "end 5 " splits into "end", "5"
    // and "", and the field count then refuses it. Double spaces show up the same way.
    while (start <= line.size()) {
        std::size_t space = line.find(' ', start);
        if (space == std::string_view::npos) space = line.size();
        fields.push_back(line.substr(start, space - start));
        start = space + 1;
    }
    return fields;
}

template <class T>
bool parseInteger(std::string_view text, T& out) {
    // from_chars takes no leading space or plus sign and reports a number too large for T.
    // Comparing r.ptr with the end refuses leftovers such as "12x"; out may have been changed even
    // then.
    if (text.empty()) return false;
    auto r = std::from_chars(text.data(), text.data() + text.size(), out);
    return r.ec == std::errc() && r.ptr == text.data() + text.size();
}

template <class T>
bool parseHexBits(std::string_view text, T& out) {
    using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;
    // The digit count must fit the type exactly, 8 for a float and 16 for a double or uint64_t, so
    // a shortened field is not taken for a small value.
    if (text.size() != sizeof(T) * 2) return false;
    Bits bits = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), bits, 16);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    // Copies the bits instead of converting the number: 3f800000 becomes 1.0f. Patterns for NaN
    // and infinity get through as well, so callers that read floating-point values check the range
    // themselves.
    std::memcpy(&out, &bits, sizeof out);
    return true;
}

bool parsePhase(std::string_view text, engine::EventHub::TouchPhase& out) {
    using Phase = engine::EventHub::TouchPhase;
    if (text == "began")
        out = Phase::Began;
    else if (text == "moved")
        out = Phase::Moved;
    else if (text == "ended")
        out = Phase::Ended;
    else if (text == "cancelled")
        out = Phase::Cancelled;
    else
        return false;
    return true;
}

class Reader {
  public:
    // The recording is filled while reading, so after a failure it holds the lines before the bad
    // one. Use it only when ok is true.
    ReadResult read(std::string_view text) {
        ReadResult result;
        Recording& r = result.recording;
        std::size_t start = 0;
        bool ended = false;
        while (start < text.size()) {
            std::size_t newline = text.find('\n', start);
            if (newline == std::string_view::npos) {
                // The last line lacks its newline: the file was cut off while being written.
                return fail(result, "cut off (no newline)");
            }
            std::string_view line = text.substr(start, newline - start);
            start = newline + 1;
            ++lineNumber_;
            // readLine sets ended at the end line, so anything after it, even an empty line, is
            // refused on the next turn.
            if (ended) return fail(result, "a line after the end line");
            if (!readLine(line, r, ended)) return fail(result, error_);
        }
        if (lineNumber_ == 0) {
            lineNumber_ = 1;
            return fail(result, "empty file");
        }
        if (!ended) {
            // Names the line where the end line would have stood, one past the last line read.
            ++lineNumber_;
            return fail(result, "no end line (the recording is incomplete)");
        }
        // Within a frame, what came before it is handed over before what the pilot made during
        // it; a line written (or inserted by hand) out of that order would otherwise be passed
        // over without a word. Frames themselves never go back (checked per line).
        std::stable_sort(r.inputs.begin(), r.inputs.end(), [](const RecordedInput& a, const RecordedInput& b) {
            return a.frame < b.frame || (a.frame == b.frame && !a.inFrame && b.inFrame);
        });
        result.ok = true;
        return result;
    }

  private:
    ReadResult& fail(ReadResult& result, const std::string& what) {
        result.ok = false;
        result.error = "line " + std::to_string(lineNumber_) + ": " + what;
        return result;
    }

    // Returns false so that a check can end in "|| bad(...)" and hand the failure straight up.
    // read() adds the line number.
    bool bad(std::string what) {
        error_ = std::move(what);
        return false;
    }

    // n includes the record's name, but the message leaves it out: "step 3" has 2 of 3 parts and
    // gives "'step' needs 2 fields, has 1". It must run before f[1] and later fields are touched,
    // as nothing else guards those indexes.
    bool count(const std::vector<std::string_view>& f, std::size_t n) {
        if (f.size() == n) return true;
        return bad("'" + std::string(f[0]) + "' needs " + std::to_string(n - 1) + " fields, has " +
                   std::to_string(f.size() - 1));
    }

    bool text(std::string_view field, std::string& out) {
        return unescapeText(field, out) || bad("bad text field");
    }

    // Each kind of frame record (steps, inputs, replies, take-ups, checkpoints) goes forward on its
    // own.
    enum Stream { kSteps, kInputs, kReplies, kTakeUps, kChecks, kStreams };

    // A frame record's frame: from 1 to kMaxFrame, never before the previous one of its
    // stream; the end line's is at least every other frame.
    bool frame(std::string_view field, uint64_t& out, Stream stream) {
        // Only the first 24 characters are quoted, so a damaged line can't fill the message.
        if (!parseInteger(field, out))
            return bad("bad frame number '" + std::string(field.substr(0, 24)) + "'");
        if (out < 1 || out > kMaxFrame)
            return bad("frame " + std::to_string(out) + " out of range");
        // Equal frames pass, since several records can share a frame: 5, 5, 7 is accepted, a 6
        // after that is not. Each stream has its own entry, so an input for frame 6 may still
        // follow a checkpoint for frame 9.
        if (out < last_[stream])
            return bad("frame " + std::to_string(out) + " comes after frame " +
                       std::to_string(last_[stream]));
        last_[stream] = out;
        return true;
    }

    // Unlike frame(), this takes 0, which is what a run that ended before its first frame has; any
    // frame record in the file then makes the loop refuse it.
    bool endFrame(std::string_view field, uint64_t& out) {
        if (!parseInteger(field, out) || out > kMaxFrame) return bad("bad last frame");
        for (uint64_t last : last_)
            if (out < last)
                return bad("the last frame " + std::to_string(out) + " comes before frame " +
                           std::to_string(last));
        return true;
    }

    bool where(std::string_view field, bool& inFrame) {
        if (field == "b")
            inFrame = false;
        else if (field == "p")
            inFrame = true;
        else
            return bad("input timing must be b or p");
        return true;
    }

    bool header(const std::vector<std::string_view>& f) {
        // Once inBody_ is set by the first frame record, the starting conditions are settled and a
        // late header line is an error.
        if (inBody_) return bad("'" + std::string(f[0]) + "' after the first frame record");
        return true;
    }

    bool readLine(std::string_view line, Recording& r, bool& ended) {
        const std::vector<std::string_view> f = splitFields(line);
        const std::string_view kind = f[0];
        // Another version is refused here, before any line whose meaning might differ is read.
        if (lineNumber_ == 1) {
            if (kind != kFormatName || f.size() != 2) return bad("not a blazewing recording");
            if (!parseInteger(f[1], r.formatVersion)) return bad("bad format version");
            if (r.formatVersion != kFormatVersion)
                return bad("format version " + std::string(f[1].substr(0, 12)) +
                           ", this program reads " + std::to_string(kFormatVersion));
            return true;
        }
        // The order of the chain matters: header() and count() guard the access to f[1], and
        // seen() comes last, so a line counts as given only once its value was good.
        if (kind == "version")
            return header(f) && count(f, 2) && text(f[1], r.programVersion) && seen(kVersion);
        if (kind == "content")
            return header(f) && count(f, 2) && text(f[1], r.contentDigest) && seen(kContent);
        if (kind == "seed")
            return header(f) && count(f, 2) && (parseInteger(f[1], r.seed) || bad("bad seed")) &&
                   seen(kSeed);
        if (kind == "clock") {
            // The offset must be less than a day either way: 7200 (two hours ahead of UTC) passes,
            // 86400 does not.
            return header(f) && count(f, 3) &&
                   ((parseInteger(f[1], r.clockStartMillis) && r.clockStartMillis >= 0 &&
                     parseInteger(f[2], r.utcOffsetSeconds) && r.utcOffsetSeconds > -86400 &&
                     r.utcOffsetSeconds < 86400) ||
                    bad("bad clock")) &&
                   seen(kClock);
        }
        if (kind == "autoplay") {
            if (!header(f) || !count(f, 2)) return false;
            if (f[1] != "0" && f[1] != "1") return bad("autoplay must be 0 or 1");
            r.autoplay = f[1] == "1";
            return seen(kAutoplay);
        }
        // The optional lines don't go through seen(), so the check for a complete header doesn't
        // ask for them.
        if (kind == "battle") return header(f) && count(f, 2) && text(f[1], r.battle);
        if (kind == "campaign") {
            if (!header(f) || !count(f, 2)) return false;
            if (f[1] != "1") return bad("campaign must be 1");
            r.campaign = true;
            return true;
        }
        if (kind == "account-server")
            return header(f) && count(f, 2) && text(f[1], r.accountServer);
        if (kind == "debug-cfg") {
            // Decoded into a local first, so the optional is set only by good text. An empty text,
            // written ~, still sets it, which differs from having no line at all.
            std::string content;
            if (!header(f) || !count(f, 2) || !text(f[1], content)) return false;
            r.debugConfig = content;
            return true;
        }
        if (kind == "profile") {
            if (!header(f) || !count(f, 2)) return false;
            // For - the profile stays unset, meaning a new one; ~ would set it to an empty text.
            if (f[1] != "-") {
                std::string content;
                if (!text(f[1], content)) return false;
                r.profile = content;
            }
            return seen(kProfile);
        }
        // Frame records: the header is complete from here on.
        if (!inBody_) {
            // Header branches have returned by now, so this is a frame record, the end line or an
            // unknown word. In a file whose header is incomplete an unknown word therefore gets
            // this message, not the one at the bottom.
            if (seen_ != kAllHeader)
                return bad("'" + std::string(kind) + "' before the header is complete");
            inBody_ = true;
        }
        if (kind == "step") {
            RecordedStep step;
            if (!count(f, 3) || !frame(f[1], step.frame, kSteps)) return false;
            // Stated as a negated range because NaN fails every comparison: "seconds <= 0 ||
            // seconds > 1" would let it through. Zero, negative steps and steps over one second
            // are refused too.
            if (!parseHexBits(f[2], step.seconds) || !(step.seconds > 0 && step.seconds <= 1))
                return bad("bad frame step");
            r.steps.push_back(step);
            return true;
        }
        if (kind == "touch") {
            RecordedInput input;
            engine::InputEvent& e = input.event;
            e.kind = engine::InputEvent::Kind::Touch;
            if (!count(f, 7) || !frame(f[1], input.frame, kInputs) || !where(f[2], input.inFrame))
                return false;
            if (!parsePhase(f[3], e.phase)) return bad("bad touch phase");
            if (!parseInteger(f[4], e.touchId) || e.touchId < 0) return bad("bad touch id");
            // NaN and infinity are well-formed hex fields, so they need a check of their own; any
            // finite location is taken.
            if (!parseHexBits(f[5], e.location.x) || !parseHexBits(f[6], e.location.y) ||
                !std::isfinite(e.location.x) || !std::isfinite(e.location.y))
                return bad("bad touch location");
            r.inputs.push_back(input);
            return true;
        }
        if (kind == "key") {
            RecordedInput input;
            input.event.kind = engine::InputEvent::Kind::Key;
            int code = 0;
            if (!count(f, 5) || !frame(f[1], input.frame, kInputs) || !where(f[2], input.inFrame))
                return false;
            // The code is read as an int and bounded before the cast, since static_cast to an enum
            // checks nothing.
            if (!parseInteger(f[3], code) || code < 0 || code > 1023) return bad("bad key code");
            if (f[4] != "0" && f[4] != "1") return bad("a key is pressed (1) or released (0)");
            input.event.key = static_cast<engine::KeyCode>(code);
            input.event.pressed = f[4] == "1";
            r.inputs.push_back(input);
            return true;
        }
        if (kind == "stick") {
            RecordedInput input;
            engine::InputEvent& e = input.event;
            e.kind = engine::InputEvent::Kind::Stick;
            if (!count(f, 5) || !frame(f[1], input.frame, kInputs) || !where(f[2], input.inFrame))
                return false;
            // Negated like the frame step, so NaN is refused as well. bf800000 (-1) passes;
            // 3f800001, just above 1, does not.
            if (!parseHexBits(f[3], e.tilt.x) || !parseHexBits(f[4], e.tilt.y) ||
                !(std::fabs(e.tilt.x) <= 1) || !(std::fabs(e.tilt.y) <= 1))
                return bad("bad stick tilt");
            r.inputs.push_back(input);
            return true;
        }
        if (kind == "text") {
            RecordedInput input;
            input.event.kind = engine::InputEvent::Kind::Text;
            if (!count(f, 4) || !frame(f[1], input.frame, kInputs) || !where(f[2], input.inFrame) ||
                !text(f[3], input.event.text))
                return false;
            r.inputs.push_back(input);
            return true;
        }
        if (kind == "backspace" || kind == "background" || kind == "foreground") {
            RecordedInput input;
            // These three kinds have no fields beyond frame and timing, so one branch serves them
            // all.
            input.event.kind = kind == "backspace"    ? engine::InputEvent::Kind::Backspace
                               : kind == "background" ? engine::InputEvent::Kind::EnterBackground
                                                      : engine::InputEvent::Kind::EnterForeground;
            if (!count(f, 3) || !frame(f[1], input.frame, kInputs) || !where(f[2], input.inFrame))
                return false;
            r.inputs.push_back(input);
            return true;
        }
        if (kind == "http") {
            RecordedReply reply;
            if (!count(f, 7) || !frame(f[1], reply.frame, kReplies)) return false;
            // kMaxFrame also serves as the upper limit here. The order of request numbers is not
            // checked, because replies may arrive in another order than their requests were sent:
            // request 3 may be answered before request 2.
            if (!parseInteger(f[2], reply.request) || reply.request < 1 ||
                reply.request > kMaxFrame)
                return bad("bad HTTP request number");
            // Three digits at most, as HTTP status codes have; 0, the default of RecordedReply,
            // passes too.
            if (!parseInteger(f[3], reply.status) || reply.status < 0 || reply.status > 999)
                return bad("bad HTTP status");
            if (f[4] != "0" && f[4] != "1") return bad("an HTTP reply succeeded (1) or not (0)");
            reply.succeeded = f[4] == "1";
            if (!text(f[5], reply.errorText) || !text(f[6], reply.body)) return false;
            r.replies.push_back(std::move(reply));
            return true;
        }
        if (kind == "job") {
            RecordedTakeUp takeUp;
            if (!count(f, 3) || !frame(f[1], takeUp.frame, kTakeUps) || !text(f[2], takeUp.what))
                return false;
            r.takeUps.push_back(std::move(takeUp));
            return true;
        }
        if (kind == "check") {
            Checkpoint c;
            if (!count(f, 4) || !frame(f[1], c.frame, kChecks)) return false;
            if (!parseInteger(f[2], c.scene) || c.scene < 0) return bad("bad scene number");
            // Every 16-digit value is a possible hash, so only the form is checked.
            if (!parseHexBits(f[3], c.hash)) return bad("bad checkpoint hash");
            r.checkpoints.push_back(c);
            return true;
        }
        if (kind == "end") {
            // The end line belongs to no stream; endFrame compares it with the last frame of every
            // stream instead.
            if (!count(f, 2) || !endFrame(f[1], r.lastFrame)) return false;
            ended = true;
            return true;
        }
        return bad("unknown record '" + std::string(kind.substr(0, 24)) + "'");
    }

    // One bit for each required header line, so seen_ can hold any mix of them and the lines may
    // come in any order after the first.
    enum : unsigned {
        kVersion = 1,
        kContent = 2,
        kSeed = 4,
        kClock = 8,
        kAutoplay = 16,
        kProfile = 32
    };
    // The sum of the bits above: 1 + 2 + 4 + 8 + 16 + 32. A new required line needs its bit added
    // here too; with a 64 left out, a full header would give 127, never equal 63, and every
    // recording would be refused.
    static constexpr unsigned kAllHeader = 63;
    bool seen(unsigned field) {
        if (seen_ & field) return bad("a header line given twice");
        seen_ |= field;
        return true;
    }

    std::size_t lineNumber_ = 0;
    // One entry for each Stream value. Starting at 0 lets the first record of each stream begin at
    // any frame from 1.
    uint64_t last_[kStreams] = {};
    unsigned seen_ = 0;
    bool inBody_ = false;
    std::string error_;
};

}  // namespace

// The fields are copied into the recording's own strings, so text need not outlive the call.
ReadResult readRecording(std::string_view text) {
    return Reader().read(text);
}

}  // namespace replay
