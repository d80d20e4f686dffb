/*
 * Cleans or checks text in one pass over its UTF-8 bytes. sequenceAt() decodes one code point at a
 * time, and isControl() and isNonCharacter() then pick out the decoded characters that may not
 * stay. toXmlText() and isXmlText() must apply the same tests, or the check would disagree with
 * the cleaning.
 */
#include "engine/base/XmlText.h"

#include <cstddef>
#include <cstdint>

namespace engine {

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";

bool isContinuation(unsigned char c) {
    return (c & 0xC0) == 0x80;
}

// Length of the well-formed sequence at `i` (1-4), or 0 with `skip` set to the length of
// the maximal ill-formed part, which becomes a single replacement character.
std::size_t sequenceAt(std::string_view text, std::size_t i, char32_t& cp, std::size_t& skip) {
    const auto c = static_cast<unsigned char>(text[i]);
    skip = 1;
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // bounds of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        if (c == 0xE0)
            low = 0xA0;  // overlong
        else if (c == 0xED)
            high = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        if (c == 0xF0)
            low = 0x90;  // overlong
        else if (c == 0xF4)
            high = 0x8F;  // past U+10FFFF
    } else {
        // 0x80-0xC1 and 0xF5-0xFF cannot begin a well-formed sequence; skip stays 1, so the next
        // byte is examined afresh.
        return 0;
    }
    // Keeps the lead byte's payload bits: the mask is 0x1F, 0x0F or 0x07 for lengths 2, 3 and 4.
    // E2 82 AC builds up 0x2, 0x82, then 0x20AC.
    cp = c & (0x7F >> length);
    for (std::size_t k = 1; k < length; ++k) {
        if (i + k >= text.size()) return 0;
        const auto cc = static_cast<unsigned char>(text[i + k]);
        const bool ok = k == 1 ? (cc >= low && cc <= high) : isContinuation(cc);
        if (!ok) return 0;
        cp = (cp << 6) | (cc & 0x3F);
        // Counts the bytes accepted so far: E2 82 followed by a letter skips two bytes for one
        // replacement, and the letter is read next.
        skip = k + 1;
    }
    return length;
}

bool isControl(char32_t cp) {
    // Carriage return counts as a control, so CR LF comes out as LF.
    return (cp < 0x20 && cp != '\t' && cp != '\n') || (cp >= 0x7F && cp <= 0x9F);
}

bool isNonCharacter(char32_t cp) {
    return cp == 0xFFFE || cp == 0xFFFF;
}

}  // namespace

std::string toXmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        std::size_t skip = 1;
        const std::size_t length = sequenceAt(text, i, cp, skip);
        if (length == 0) {
            out += kReplacement;
            i += skip;
            continue;
        }
        if (isNonCharacter(cp))
            out += kReplacement;
        else if (!isControl(cp))
            out.append(text.substr(i, length));
        i += length;
    }
    return out;
}

bool isXmlText(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size()) {
        char32_t cp = 0;
        std::size_t skip = 1;
        const std::size_t length = sequenceAt(text, i, cp, skip);
        if (length == 0 || isNonCharacter(cp) || isControl(cp)) return false;
        i += length;
    }
    return true;
}

}  // namespace engine
