/*
 * Builds the lines of the text format from records in memory. Each line function returns a
 * finished line with its newline, so the recorder can append it at once, while writeRecording puts
 * a whole recording's records in order and joins them. Floating-point values are written as bit
 * patterns and free text goes through escapeText, so values come back exactly and no text can
 * bring a space or newline of its own into a line. Nothing is kept between calls.
 */
#include "replay/RecordingFormat.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <tuple>
#include <vector>

namespace replay {

namespace {

const char* phaseName(engine::EventHub::TouchPhase phase) {
    switch (phase) {
        case engine::EventHub::TouchPhase::Began:
            return "began";
        case engine::EventHub::TouchPhase::Moved:
            return "moved";
        case engine::EventHub::TouchPhase::Ended:
            return "ended";
        case engine::EventHub::TouchPhase::Cancelled:
            return "cancelled";
    }
    // Reached only by a value outside the four names; it keeps the field a word the reader knows.
    return "began";
}

// 0.5f gives 3f000000. A decimal text could round, and a replay fed slightly different numbers
// could drift from the recorded run. The zero padding matters, since the reader takes exactly 8
// digits.
std::string floatBits(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char text[16];
    std::snprintf(text, sizeof text, "%08" PRIx32, bits);
    return text;
}

// As floatBits, with 16 digits: 0.5 gives 3fe0000000000000.
std::string doubleBits(double value) {
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, bits);
    return text;
}

std::string hex64(uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, value);
    return text;
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string escapeText(std::string_view text) {
    // An empty field would be refused by unescapeText, so the empty text needs a mark of its own.
    // A real '~' is escaped as %7E and can't be mistaken for it.
    if (text.empty()) return "~";
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    // The byte must be unsigned: as a negative char, a UTF-8 byte from 0x80 on would give a
    // negative index into kHex. "a b%" becomes a%20b%25.
    for (unsigned char c : text) {
        if (c > ' ' && c < 0x7f && c != '%' && c != '~') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// Strict inverse of escapeText: a raw byte that escapeText would have escaped is refused, though
// lower-case hex digits are taken. On false, out may hold the part decoded so far.
bool unescapeText(std::string_view field, std::string& out) {
    out.clear();
    if (field == "~") return true;
    if (field.empty()) return false;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c == '%') {
            // Both digits must lie inside the field: for "a%4" i is 1 and the size 3, so 3 >= 3
            // refuses it.
            if (i + 2 >= field.size()) return false;
            const int high = hexDigit(field[i + 1]);
            const int low = hexDigit(field[i + 2]);
            if (high < 0 || low < 0) return false;
            out += char(high * 16 + low);
            i += 2;
        } else if (c > ' ' && c < 0x7f && c != '~') {
            out += c;
        } else {
            return false;
        }
    }
    return true;
}

std::string headerLines(const Recording& r) {
    std::string text = std::string(kFormatName) + " " + std::to_string(kFormatVersion) + "\n";
    text += "version " + escapeText(r.programVersion) + "\n";
    text += "content " + escapeText(r.contentDigest) + "\n";
    text += "seed " + std::to_string(r.seed) + "\n";
    text += "clock " + std::to_string(r.clockStartMillis) + " " +
            std::to_string(r.utcOffsetSeconds) + "\n";
    text += std::string("autoplay ") + (r.autoplay ? "1" : "0") + "\n";
    // Optional lines are left out when unset, and the reader then keeps Recording's defaults.
    if (!r.battle.empty()) text += "battle " + escapeText(r.battle) + "\n";
    if (r.campaign) text += "campaign 1\n";
    if (!r.accountServer.empty()) text += "account-server " + escapeText(r.accountServer) + "\n";
    if (r.debugConfig) text += "debug-cfg " + escapeText(*r.debugConfig) + "\n";
    // A missing profile is written as -, an empty one as ~, so the two stay apart.
    text += "profile " + (r.profile ? escapeText(*r.profile) : std::string("-")) + "\n";
    return text;
}

std::string stepLine(const RecordedStep& step) {
    return "step " + std::to_string(step.frame) + " " + doubleBits(step.seconds) + "\n";
}

std::string inputLine(const RecordedInput& input) {
    using Kind = engine::InputEvent::Kind;
    const engine::InputEvent& e = input.event;
    const std::string at = std::to_string(input.frame) + (input.inFrame ? " p" : " b");
    switch (e.kind) {
        case Kind::Touch:
            return "touch " + at + " " + phaseName(e.phase) + " " + std::to_string(e.touchId) +
                   " " + floatBits(e.location.x) + " " + floatBits(e.location.y) + "\n";
        case Kind::Key:
            return "key " + at + " " + std::to_string(static_cast<int>(e.key)) +
                   (e.pressed ? " 1" : " 0") + "\n";
        case Kind::Stick:
            return "stick " + at + " " + floatBits(e.tilt.x) + " " + floatBits(e.tilt.y) + "\n";
        case Kind::Text:
            return "text " + at + " " + escapeText(e.text) + "\n";
        case Kind::Backspace:
            return "backspace " + at + "\n";
        case Kind::EnterBackground:
            return "background " + at + "\n";
        case Kind::EnterForeground:
            return "foreground " + at + "\n";
        // The empty string makes the recorder's write() skip the event, so it leaves no blank
        // line, which the reader would refuse.
        case Kind::Resized:
        case Kind::Quit:
        case Kind::FullScreen:
            break;
    }
    return "";
}

std::string replyLine(const RecordedReply& reply) {
    return "http " + std::to_string(reply.frame) + " " + std::to_string(reply.request) + " " +
           std::to_string(reply.status) + (reply.succeeded ? " 1 " : " 0 ") +
           escapeText(reply.errorText) + " " + escapeText(reply.body) + "\n";
}

std::string takeUpLine(const RecordedTakeUp& takeUp) {
    return "job " + std::to_string(takeUp.frame) + " " + escapeText(takeUp.what) + "\n";
}

std::string checkpointLine(const Checkpoint& c) {
    return "check " + std::to_string(c.frame) + " " + std::to_string(c.scene) + " " +
           hex64(c.hash) + "\n";
}

std::string endLine(uint64_t lastFrame) {
    return "end " + std::to_string(lastFrame) + "\n";
}

std::string writeRecording(const Recording& r) {
    // Within a frame: its step, the input before it, the replies it takes up, the pilot's
    // input during it, and the checkpoint after it.
    std::vector<std::tuple<uint64_t, int, std::size_t, std::string>> lines;
    // Counts up over all records, so no two sort keys are equal: records of one kind in one frame
    // keep their order, and the sort never gets as far as comparing the line texts. Pilot input
    // and take-ups share rank 3, so within a frame the input comes first, having been numbered
    // first.
    std::size_t order = 0;
    for (const RecordedStep& s : r.steps) lines.emplace_back(s.frame, 0, order++, stepLine(s));
    for (const RecordedInput& i : r.inputs)
        lines.emplace_back(i.frame, i.inFrame ? 3 : 1, order++, inputLine(i));
    for (const RecordedReply& h : r.replies) lines.emplace_back(h.frame, 2, order++, replyLine(h));
    for (const RecordedTakeUp& t : r.takeUps)
        lines.emplace_back(t.frame, 3, order++, takeUpLine(t));
    for (const Checkpoint& c : r.checkpoints)
        lines.emplace_back(c.frame, 4, order++, checkpointLine(c));
    std::sort(lines.begin(), lines.end());
    std::string text = headerLines(r);
    for (const auto& line : lines) text += std::get<3>(line);
    return text + endLine(r.lastFrame);
}

}  // namespace replay
