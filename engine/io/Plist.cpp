/*
 * Turns XML property lists into Value trees and back. For reading, readFile() loads the text and
 * parseBuffer() runs a Reader over it, whose cursor p_ moves forward through the buffer while
 * readValue(), readDict() and readArray() recurse to build the tree. The first failure is latched
 * in the Reader and travels up as a false result, so a caller gets either a complete value or
 * none. For writing, serialize() wraps the output of the recursive write() in the XML header and
 * the plist element, and writeMap() hands that text to Files. The escaping on the way out mirrors
 * the entity decoding on the way in.
 */
#include "engine/io/Plist.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/base/CharConv.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"

namespace engine {

namespace plist {

namespace {

// Deeper nesting than this is treated as malformed rather than risking the stack.
constexpr int kMaxDepth = 256;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Narrows the range in place by moving the two pointers; nothing is copied. Text that is all
// whitespace ends with begin == end, which the number readers must cope with.
void trim(const char*& begin, const char*& end) {
    while (begin < end && isSpace(*begin)) ++begin;
    while (end > begin && isSpace(end[-1])) --end;
}

bool isBlank(const std::string& s) {
    for (char c : s) {
        if (!isSpace(c)) return false;
    }
    return true;
}

Value integerOf(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    trim(begin, end);
    // from_chars accepts a minus sign but not a plus, so "+5" has to lose its sign here.
    if (begin < end && *begin == '+') ++begin;
    long long v = 0;
    auto r = std::from_chars(begin, end, v);
    // The end pointer matters as much as the error code: "12.5" parses as 12 without an error but
    // stops at the dot, so it falls through to the conversion below.
    if (r.ec == std::errc() && r.ptr == end) return Value(v);
    // Anything else (a fraction, an unsigned value beyond 63 bits) goes by the variant rules.
    return Value(Value(std::string(begin, end)).asInt64());
}

Value realOf(const std::string& text) {
    const char* begin = text.data();
    const char* end = begin + text.size();
    trim(begin, end);
    // The sign is taken off by hand and put back at the end. Negating the parsed number, instead
    // of subtracting it from zero, also lets "-0" come out as negative zero.
    bool negative = false;
    if (begin < end && (*begin == '+' || *begin == '-')) {
        negative = *begin == '-';
        ++begin;
    }
    double d = 0.0;
    auto r = fromCharsGeneral(begin, end, d);
    if (r.ec != std::errc()) d = Value(std::string(begin, end)).asDouble();
    return Value(negative ? -d : d);
}

// Encodes one code point as one to four bytes: the lead byte holds the top bits and each following
// byte six more. For 0x20AC the three-byte branch gives 0xE0|0x2 = 0xE2, then 0x80|0x02 = 0x82,
// then 0x80|0x2C = 0xAC. There is no upper range check here; appendEntity() rejects values above
// 0x10FFFF before calling, which keeps the four-byte form sufficient.
void appendUtf8(std::string& out, unsigned long cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Characters that end a plain run of text: markup, an entity, a carriage return.
struct TextStops {
    // One flag per byte value, so the scan in appendText() costs a single lookup per character.
    // The index must be cast to unsigned char first, since a plain char may be negative for bytes
    // from 0x80 up.
    bool stop[256] = {};
    constexpr TextStops() { stop['<'] = stop['&'] = stop['\r'] = true; }
};
constexpr TextStops kTextStops;

// XML names: a letter, '_' or ':' (or any byte of a multi-byte character) first, then also
// digits, '-' and '.'.
struct NameChars {
    bool start[256] = {};
    bool rest[256] = {};
    constexpr NameChars() {
        // The loop counts in int because an unsigned char counter could not reach 256 and would
        // never end. Bytes from 0x80 up pass in both tables, so names in UTF-8 are accepted
        // without being decoded.
        for (int c = 0; c < 256; ++c) {
            bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' || c == ':' || c >= 0x80;
            start[c] = letter;
            rest[c] = letter || (c >= '0' && c <= '9') || c == '-' || c == '.';
        }
    }
};
constexpr NameChars kNameChars;

bool isNameStart(char c) { return kNameChars.start[static_cast<unsigned char>(c)]; }
bool isNameChar(char c) { return kNameChars.rest[static_cast<unsigned char>(c)]; }

// A single-pass reader that builds the value tree straight from the text, without an
// intermediate document. It checks what a well-formed document needs (balanced and matching
// tags, closed comments, sections and quotes) and skips elements that carry no value.
class Reader {
public:
    // Stores pointers into the caller's buffer, and the tags point there too, so the buffer must
    // stay alive and unchanged until parsing and error() are done. The text needs no terminating
    // zero, as reads are bounded by end_.
    Reader(const char* begin, const char* end) : begin_(begin), p_(begin), end_(end) {}

    // Runs in three stages: find the root's start tag, read one value, then check the remainder.
    // The value may sit inside <plist> or be the root itself, so a bare <dict> document also
    // parses.
    bool parseDocument(Value& out) {
        // Skips a UTF-8 byte order mark. begin_ stays put, so reported offsets still count these
        // three bytes.
        if (end_ - p_ >= 3 && std::memcmp(p_, "\xEF\xBB\xBF", 3) == 0) p_ += 3;
        Tag root;
        for (;;) {
            // Stray text before the root is ignored, as most readers do.
            const char* lt = static_cast<const char*>(std::memchr(p_, '<', static_cast<size_t>(end_ - p_)));
            if (!lt) {
                p_ = end_;
                return fail("no document element");
            }
            p_ = lt;
            if (startsWith("<?") || startsWith("<!--")) {
                bool handled = false;
                if (!skipOtherMarkup(handled)) return false;
            } else if (startsWith("<!DOCTYPE")) {
                if (!skipDoctype()) return false;
            } else {
                if (!readStartTag(root)) return false;
                break;
            }
        }
        // A copy, because root is needed again to match </plist> after nextChild() has overwritten
        // valueTag with the first child.
        Tag valueTag = root;
        if (is(root, "plist")) {
            // A self-closing tag has no end tag, so nextChild() would run on past it looking for
            // one.
            if (root.selfClosing) return fail("no value");
            Item item = nextChild(root, valueTag);
            if (item == Item::Error) return false;
            if (item == Item::End) return fail("no value");
        }
        bool known = false;
        out = readValue(valueTag, 0, known);
        if (!known) {
            // Not known and not failed means the element was well formed but of a kind that holds
            // no value. Its name is saved so that error() can report it in place of an offset.
            if (!failed_) unknownRoot_ = std::string(valueTag.name, valueTag.length);
            return false;
        }
        if (is(root, "plist")) {
            // The rest of <plist> must still be well formed.
            Tag child;
            // The first child is the result. Further children are checked and dropped, so a plist
            // holding <integer>1</integer><integer>2</integer> yields 1.
            for (;;) {
                Item item = nextChild(root, child);
                if (item == Item::Error) return false;
                if (item == Item::End) break;
                if (!skipElement(child)) return false;
            }
        }
        return skipTrailing();
    }

    std::string error() const {
        if (!unknownRoot_.empty()) return "unknown element <" + unknownRoot_ + ">";
        return std::string(message_) + " at offset " + std::to_string(offset_);
    }

private:
    struct Tag {
        // Points at the name inside the source text and is not zero-terminated, so it has to be
        // used together with length.
        const char* name = "";
        size_t length = 0;
        bool selfClosing = false;
    };
    enum class Item { Element, End, Error };

    const char* begin_;
    const char* p_;
    const char* end_;
    bool failed_ = false;
    const char* message_ = "";
    size_t offset_ = 0;
    std::string unknownRoot_;
    // Text buffer shared by the integer and real cases, which keeps its capacity from one number
    // to the next. Sharing works because those elements are converted before another value is
    // read.
    std::string scratch_;
    // Open elements inside skipElement(), innermost last, as name and length pairs.
    std::vector<std::pair<const char*, size_t>> skipStack_;

    // Records the first failure and ignores later ones, so the message names the cause and not its
    // consequences. The offset comes from p_, which is why callers move p_ to the offending
    // character before calling. It returns false so that callers can return its result directly.
    bool fail(const char* message) {
        if (!failed_) {
            failed_ = true;
            message_ = message;
            offset_ = static_cast<size_t>(p_ - begin_);
        }
        return false;
    }

    bool startsWith(const char* s) const {
        size_t n = std::strlen(s);
        return static_cast<size_t>(end_ - p_) >= n && std::memcmp(p_, s, n) == 0;
    }

    template <size_t N>
    static bool is(const Tag& tag, const char (&name)[N]) {
        // N counts the literal's terminating zero, hence N - 1: "dict" has N = 5 and matches names
        // of length 4. Comparing lengths first keeps "dictionary" from matching and memcmp within
        // the name.
        return tag.length == N - 1 && std::memcmp(tag.name, name, N - 1) == 0;
    }

    // Moves p_ just behind the terminator, or leaves it where the search began so that the error
    // offset points near the opening.
    bool skipPast(const char* terminator, const char* message) {
        size_t n = std::strlen(terminator);
        for (const char* q = p_; q + n <= end_; ++q) {
            // Jumps to the next possible first character and compares there. After a mismatch the
            // search resumes one character later, so overlapping candidates are found: in "--->"
            // the first dash fails and the second matches "-->".
            q = static_cast<const char*>(std::memchr(q, terminator[0], static_cast<size_t>(end_ - q)));
            if (!q || q + n > end_) break;
            if (std::memcmp(q, terminator, n) == 0) {
                p_ = q + n;
                return true;
            }
        }
        return fail(message);
    }

    // <!DOCTYPE ...> with quoted literals and an optional [internal subset].
    bool skipDoctype() {
        int brackets = 0;
        // Starts behind the nine characters of "<!DOCTYPE". A '>' ends the declaration only
        // outside quotes and brackets, so in <!DOCTYPE a [<!ENTITY b "x>y">]> the first two are
        // passed over and the last one counts.
        for (const char* q = p_ + 9; q < end_; ++q) {
            char c = *q;
            if (c == '"' || c == '\'') {
                const char* close = static_cast<const char*>(std::memchr(q + 1, c, static_cast<size_t>(end_ - q - 1)));
                if (!close) break;
                q = close;
            } else if (c == '[') {
                ++brackets;
            } else if (c == ']') {
                --brackets;
            } else if (c == '>' && brackets <= 0) {
                p_ = q + 1;
                return true;
            }
        }
        return fail("unclosed document type");
    }

    // What follows the root element must still be well formed.
    bool skipTrailing() {
        for (;;) {
            const char* lt = static_cast<const char*>(std::memchr(p_, '<', static_cast<size_t>(end_ - p_)));
            if (!lt) return true;
            p_ = lt;
            // The root is already closed here, so an end tag has nothing to match. Further
            // complete elements are accepted and skipped.
            if (lt + 1 < end_ && lt[1] == '/') return fail("end tag without a start tag");
            bool handled = false;
            if (!skipOtherMarkup(handled)) return false;
            if (handled) continue;
            Tag tag;
            if (!readStartTag(tag) || !skipElement(tag)) return false;
        }
    }

    // At '<' of a start tag: reads the name and attributes up to '>' or '/>'.
    bool readStartTag(Tag& tag) {
        // Works on a local cursor and stores it to p_ on the way out: behind the tag on success,
        // at the problem on failure.
        const char* q = p_ + 1;
        const char* name = q;
        if (q < end_ && isNameStart(*q)) {
            ++q;
            while (q < end_ && isNameChar(*q)) ++q;
        }
        if (q >= end_) {
            p_ = q;
            return fail("unexpected end of text");
        }
        // The name must be non-empty and followed by a space, '/' or '>'. This rejects "<1a>" and
        // "<a=b>", and guarantees the first character that readValue() switches on.
        if (q == name || !(isSpace(*q) || *q == '/' || *q == '>')) {
            p_ = q;
            return fail("bad element name");
        }
        tag.name = name;
        tag.length = static_cast<size_t>(q - name);
        tag.selfClosing = false;
        for (;;) {
            while (q < end_ && isSpace(*q)) ++q;
            if (q >= end_) {
                p_ = q;
                return fail("unexpected end of text");
            }
            if (*q == '>') {
                p_ = q + 1;
                return true;
            }
            if (*q == '/') {
                if (q + 1 >= end_ || q[1] != '>') {
                    p_ = q;
                    return fail("bad start tag");
                }
                tag.selfClosing = true;
                p_ = q + 2;
                return true;
            }
            // An attribute: name = "value" (or 'value').
            const char* attr = q;
            if (isNameStart(*q)) {
                ++q;
                while (q < end_ && isNameChar(*q)) ++q;
            }
            while (q < end_ && isSpace(*q)) ++q;
            // q == attr catches a character that cannot begin a name, as in <a ="x">. Without that
            // test an attribute with an empty name would pass.
            if (q == attr || q >= end_ || *q != '=') {
                p_ = q;
                return fail("bad attribute");
            }
            ++q;
            while (q < end_ && isSpace(*q)) ++q;
            if (q >= end_ || (*q != '"' && *q != '\'')) {
                p_ = q;
                return fail("bad attribute");
            }
            // Looks for the same quote character that opened the value, so the other quote and '>'
            // may appear inside. The attribute is checked for form and then dropped, since Tag has
            // no place for it.
            const char* close = static_cast<const char*>(std::memchr(q + 1, *q, static_cast<size_t>(end_ - q - 1)));
            if (!close) {
                p_ = q;
                return fail("unclosed attribute value");
            }
            q = close + 1;
        }
    }

    // At "</": reads the end tag and checks it closes `name`.
    bool readEndTag(const char* name, size_t length) {
        // Callers have already seen both characters of "</", so the step of two stays inside the
        // buffer. Space is allowed after the name, as in "</dict >", but not before it.
        const char* q = p_ + 2;
        const char* closeName = q;
        while (q < end_ && !isSpace(*q) && *q != '>') ++q;
        size_t closeLength = static_cast<size_t>(q - closeName);
        while (q < end_ && isSpace(*q)) ++q;
        if (q >= end_ || *q != '>') {
            p_ = q;
            return fail("bad end tag");
        }
        bool same = closeLength == length;
        for (size_t i = 0; same && i < length; ++i) same = closeName[i] == name[i];
        // p_ has not moved yet, so the error offset is that of the mismatching end tag's '<'.
        if (!same) return fail("start and end tags do not match");
        p_ = q + 1;
        return true;
    }

    // Markup that is not an element or an end tag: comments, CDATA, processing instructions.
    // Returns false (after failing) on anything else that starts with "<!".
    bool skipOtherMarkup(bool& handled) {
        // `handled` tells the caller whether p_ has moved past something. When it is false and the
        // result is true, p_ still stands at '<' and the caller goes on to read a start tag.
        handled = p_ + 1 < end_ && (p_[1] == '!' || p_[1] == '?');
        if (!handled) return true;
        if (startsWith("<!--")) {
            // The end is searched after the opening, so "<!-->" does not close itself.
            p_ += 4;
            return skipPast("-->", "unclosed comment");
        }
        // Reached from between elements or inside skipped ones, where character data has no
        // meaning. readText() tests for CDATA before calling here, so that its content is kept
        // there.
        if (startsWith("<![CDATA[")) return skipPast("]]>", "unclosed CDATA section");
        if (p_[1] == '?') {
            // Requiring a name also keeps "<?>" from closing itself, because the search below
            // starts at p_ and would match that same question mark.
            if (p_ + 2 >= end_ || !isNameStart(p_[2])) return fail("bad processing instruction");
            return skipPast("?>", "unclosed processing instruction");
        }
        return fail("unexpected markup");
    }

    // The next child element of `parent` (its start tag read), or End once the parent's end
    // tag has been read. Text between children is ignored.
    Item nextChild(const Tag& parent, Tag& child) {
        // The parent must not be self-closing, and parent and child must be different objects: the
        // child's tag is overwritten while the parent's name is still needed for its end tag.
        // After Element the caller has to consume that child completely before calling again, or
        // its contents would be taken for siblings.
        for (;;) {
            const char* lt = static_cast<const char*>(std::memchr(p_, '<', static_cast<size_t>(end_ - p_)));
            if (!lt) {
                p_ = end_;
                fail("unexpected end of text");
                return Item::Error;
            }
            p_ = lt;
            if (lt + 1 < end_ && lt[1] == '/') {
                return readEndTag(parent.name, parent.length) ? Item::End : Item::Error;
            }
            bool handled = false;
            if (!skipOtherMarkup(handled)) return Item::Error;
            if (handled) continue;
            return readStartTag(child) ? Item::Element : Item::Error;
        }
    }

    // Skips an element whose start tag has been read, with everything inside it.
    bool skipElement(const Tag& tag) {
        if (tag.selfClosing) return true;
        // An explicit stack replaces recursion, so skipped content can nest deeply without using
        // the call stack. For <a><b/><c></c></a> the stack holds a, then a and c, then a, then
        // nothing; b is self-closing and is not pushed.
        skipStack_.clear();
        skipStack_.emplace_back(tag.name, tag.length);
        while (!skipStack_.empty()) {
            const char* lt = static_cast<const char*>(std::memchr(p_, '<', static_cast<size_t>(end_ - p_)));
            if (!lt) {
                p_ = end_;
                return fail("unexpected end of text");
            }
            p_ = lt;
            if (lt + 1 < end_ && lt[1] == '/') {
                if (!readEndTag(skipStack_.back().first, skipStack_.back().second)) return false;
                skipStack_.pop_back();
                continue;
            }
            bool handled = false;
            if (!skipOtherMarkup(handled)) return false;
            if (handled) continue;
            Tag inner;
            if (!readStartTag(inner)) return false;
            if (!inner.selfClosing) skipStack_.emplace_back(inner.name, inner.length);
        }
        return true;
    }

    // Appends text with entities decoded and line ends normalised; stops at '<' or the end.
    void appendText(std::string& out) {
        for (;;) {
            const char* run = p_;
            while (p_ < end_ && !kTextStops.stop[static_cast<unsigned char>(*p_)]) ++p_;
            out.append(run, static_cast<size_t>(p_ - run));
            if (p_ >= end_ || *p_ == '<') return;
            if (*p_ == '\r') {
                // Both "\r\n" and a lone '\r' become one '\n', so "a\r\nb\rc" reads as three
                // lines. A carriage return written as &#13; does not pass through here and
                // survives.
                out += '\n';
                ++p_;
                if (p_ < end_ && *p_ == '\n') ++p_;
                continue;
            }
            appendEntity(out);
        }
    }

    // At '&'. Unknown or malformed references are kept as they are.
    void appendEntity(std::string& out) {
        // The semicolon must lie within 12 bytes counted from '&', which keeps a stray ampersand
        // from scanning the rest of a long text. The longest plain forms, such as "&#x10FFFF;",
        // need ten.
        const char* semi = static_cast<const char*>(std::memchr(p_, ';', std::min<size_t>(static_cast<size_t>(end_ - p_), 12)));
        if (semi) {
            const char* name = p_ + 1;
            size_t length = static_cast<size_t>(semi - name);
            char c = 0;
            if (length == 2 && name[0] == 'l' && name[1] == 't') c = '<';
            else if (length == 2 && name[0] == 'g' && name[1] == 't') c = '>';
            else if (length == 3 && std::memcmp(name, "amp", 3) == 0) c = '&';
            else if (length == 4 && std::memcmp(name, "quot", 4) == 0) c = '"';
            else if (length == 4 && std::memcmp(name, "apos", 4) == 0) c = '\'';
            if (c) {
                out += c;
                p_ = semi + 1;
                return;
            }
            if (length >= 2 && name[0] == '#') {
                bool hex = name[1] == 'x';
                const char* digits = name + (hex ? 2 : 1);
                unsigned long cp = 0;
                auto r = std::from_chars(digits, semi, cp, hex ? 16 : 10);
                // The whole span between the prefix and ';' must be digits, and zero or a value
                // beyond the Unicode range is refused. For "&#x20AC;" the digits are "20AC", read
                // in base 16.
                if (r.ec == std::errc() && r.ptr == semi && digits < semi && cp > 0 && cp <= 0x10FFFF) {
                    appendUtf8(out, cp);
                    p_ = semi + 1;
                    return;
                }
            }
        }
        // Consumes just the ampersand; what follows is read as ordinary text. "a & b" and "&foo;"
        // therefore come through unchanged.
        out += '&';
        ++p_;
    }

    // The text of an element whose start tag has been read, up to and including its end tag.
    // Text split by comments or CDATA sections is joined; nested elements are skipped; text that
    // is only whitespace is kept only when it is the element's sole content.
    bool readText(const Tag& tag, std::string& out) {
        out.clear();
        if (tag.selfClosing) return true;
        // The common case: plain text, then the end tag.
        appendText(out);
        // appendText() stops at '<' or at the end, so past this check p_ stands at markup.
        if (p_ >= end_) return fail("unexpected end of text");
        if (p_ + 1 < end_ && p_[1] == '/') return readEndTag(tag.name, tag.length);

        // Counts the parts of the content: text runs, CDATA sections and nested elements, but not
        // comments. It decides at the end whether a blank run was alone.
        int pieces = out.empty() ? 0 : 1;
        std::string soleBlank;
        // Blank text is set aside until it is known whether anything else follows. In "<string>
        // <![CDATA[x]]></string>" the space is dropped and the result is "x"; with a comment in
        // place of the CDATA section the space is the value.
        if (pieces == 1 && isBlank(out)) {
            soleBlank.swap(out);
            out.clear();
        }
        std::string piece;
        for (;;) {
            if (p_ >= end_) return fail("unexpected end of text");
            if (p_ + 1 < end_ && p_[1] == '/') {
                if (!readEndTag(tag.name, tag.length)) return false;
                break;
            }
            if (startsWith("<![CDATA[")) {
                const char* body = p_ + 9;
                if (!skipPast("]]>", "unclosed CDATA section")) return false;
                // p_ is now behind "]]>", so the body ends at p_ - 3. Entities stay undecoded in
                // CDATA, but line ends are normalised as in ordinary text.
                for (const char* c = body; c < p_ - 3; ++c) {
                    if (*c == '\r') {
                        out += '\n';
                        if (c + 1 < p_ - 3 && c[1] == '\n') ++c;
                    } else {
                        out += *c;
                    }
                }
                ++pieces;
            } else {
                bool handled = false;
                if (!skipOtherMarkup(handled)) return false;
                if (!handled) {
                    Tag inner;
                    if (!readStartTag(inner) || !skipElement(inner)) return false;
                    ++pieces;
                }
            }
            piece.clear();
            appendText(piece);
            if (piece.empty()) continue;
            if (isBlank(piece)) {
                // Reached with no pieces when only comments came before, so this blank may still
                // turn out to be the sole content.
                if (pieces == 0) soleBlank = piece;
            } else {
                out += piece;
            }
            ++pieces;
        }
        // Exactly one piece and no text: either the blank run was alone and is restored, or
        // soleBlank is empty and the swap changes nothing.
        if (pieces == 1 && out.empty()) out.swap(soleBlank);
        return true;
    }

    // Reads the value of an element whose start tag has been read. `known` turns false for
    // elements that carry no value (they are skipped) and on errors (failed_ set).
    Value readValue(const Tag& tag, int depth, bool& known) {
        known = true;
        // Switching on the first letter limits the name comparisons to a few per element. Each
        // case that finds no match breaks out to the skip below.
        switch (tag.name[0]) {
            case 'd':
                if (is(tag, "dict")) return readDict(tag, depth, known);
                // Both are kept as their raw text; nothing is decoded or converted here.
                if (is(tag, "data") || is(tag, "date")) return readString(tag, known);
                break;
            case 'a':
                if (is(tag, "array")) return readArray(tag, depth, known);
                break;
            case 's':
                if (is(tag, "string")) return readString(tag, known);
                break;
            case 'i':
                if (is(tag, "integer")) {
                    known = readText(tag, scratch_);
                    return integerOf(scratch_);
                }
                break;
            case 'r':
                if (is(tag, "real")) {
                    known = readText(tag, scratch_);
                    return realOf(scratch_);
                }
                break;
            case 't':
                if (is(tag, "true")) {
                    // Accepts <true/> as well as <true></true>; content inside the element is
                    // skipped.
                    known = skipElement(tag);
                    return Value(true);
                }
                break;
            case 'f':
                if (is(tag, "false")) {
                    known = skipElement(tag);
                    return Value(false);
                }
                break;
            default: break;
        }
        // If the skip itself fails, failed_ is set. That is how callers tell a broken document
        // from an element they may pass over.
        skipElement(tag);
        known = false;
        return Value();
    }

    Value readString(const Tag& tag, bool& known) {
        std::string text;
        known = readText(tag, text);
        return Value(std::move(text));
    }

    Value readDict(const Tag& tag, int depth, bool& known) {
        Value result;
        ValueMap& map = result.asMap();
        // Tested before reading children, so recursion through readValue() stays bounded. The top
        // value has depth 0, and a container at depth 257 is the first to be refused.
        if (depth > kMaxDepth) {
            known = fail("nesting too deep");
            return result;
        }
        if (tag.selfClosing) return result;
        std::string key;
        bool haveKey = false;
        Tag child;
        for (;;) {
            Item item = nextChild(tag, child);
            if (item != Item::Element) {
                // End means the dictionary closed properly; Error means the failure is already
                // recorded, and the partial result goes back with known set to false.
                known = item == Item::End;
                return result;
            }
            if (is(child, "key")) {
                // A key followed by another key has no value and is dropped.
                if (!readText(child, key)) break;
                haveKey = true;
                continue;
            }
            // A value without a key before it is skipped, but must still be well formed.
            if (!haveKey) {
                if (!skipElement(child)) break;
                continue;
            }
            // Cleared before the value is read, so an unknown element uses up its key. In
            // <key>a</key><foo/><integer>1</integer> the integer has no key left and is skipped
            // too, instead of being stored under "a".
            haveKey = false;
            bool valueKnown = false;
            Value value = readValue(child, depth + 1, valueKnown);
            if (failed_) break;
            if (!valueKnown) continue;
            // Editors usually write keys in order, so the end is the likely place. A repeated
            // key keeps the last value.
            map.insert_or_assign(map.end(), std::move(key), std::move(value));
        }
        known = false;
        return result;
    }

    Value readArray(const Tag& tag, int depth, bool& known) {
        Value result;
        ValueList& list = result.asList();
        if (depth > kMaxDepth) {
            known = fail("nesting too deep");
            return result;
        }
        if (tag.selfClosing) return result;
        Tag child;
        for (;;) {
            Item item = nextChild(tag, child);
            if (item != Item::Element) {
                known = item == Item::End;
                return result;
            }
            bool valueKnown = false;
            Value value = readValue(child, depth + 1, valueKnown);
            if (failed_) break;
            // Unknown elements leave no gap: <integer>1</integer><foo/><integer>2</integer> gives
            // a list of two, with 2 at index 1.
            if (valueKnown) list.push_back(std::move(value));
        }
        known = false;
        return result;
    }
};

bool parseBuffer(const char* data, size_t size, Value& out, std::string* error) {
    // Reset first and assigned only after a full parse, so on failure the caller sees a null
    // Value, not its earlier content or half a tree.
    out = Value();
    Reader reader(data, data + size);
    Value value;
    if (!reader.parseDocument(value)) {
        if (error) *error = reader.error();
        return false;
    }
    out = std::move(value);
    return true;
}

// Logs its own failures, so the map and list readers just return empty. The text lives in this
// function while the parse runs over it, as the Reader requires.
bool readFile(const std::string& name, Value& out, bool exactPath) {
    std::string text;
    Files& files = Files::instance();
    if (!(exactPath ? files.readTextAt(name, text) : files.readText(name, text))) {
        log("plist: cannot read %s", files.nameForLog(name).c_str());
        return false;
    }
    std::string error;
    if (!parseBuffer(text.data(), text.size(), out, &error)) {
        log("plist: cannot parse %s: %s", Files::instance().nameForLog(name).c_str(),
            error.c_str());
        return false;
    }
    return true;
}

// ---- writing --------------------------------------------------------------------------------

void appendEscaped(std::string& out, const std::string& text) {
    // Quotes need no escaping because the result goes between tags, not into attribute values.
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '\r': out += "&#13;"; break;  // would otherwise read back as a line feed
            default: out += c; break;
        }
    }
}

void appendReal(std::string& out, double d) {
    // Infinities and NaN are written as words before the digit conversion is reached.
    if (std::isnan(d)) {
        out += "nan";
        return;
    }
    if (std::isinf(d)) {
        out += d < 0 ? "-inf" : "inf";
        return;
    }
    char buf[64];
    auto r = toCharsShortest(buf, buf + sizeof buf, d);  // shortest text that reads back exactly
    out.append(buf, r.ptr);
}

void indent(std::string& out, int depth) { out.append(static_cast<size_t>(depth), '\t'); }

// Emits one value with its indentation and a final newline, recursing one level deeper for
// children. Text and numbers stay on the same line as their tags, since whitespace inside a string
// element would become part of the value.
void write(std::string& out, const Value& v, int depth) {
    indent(out, depth);
    switch (v.getType()) {
        // Keeps a null list item's place, so later items hold their index; it reads back as an
        // empty string. Nulls in a map are left out further down and do not get here.
        case Value::Type::Null: out += "<string></string>\n"; break;
        case Value::Type::Int:
            out += "<integer>";
            out += std::to_string(v.asInt64());
            out += "</integer>\n";
            break;
        case Value::Type::Float:
            out += "<real>";
            appendReal(out, v.asDouble());
            out += "</real>\n";
            break;
        case Value::Type::Bool: out += v.asBool() ? "<true/>\n" : "<false/>\n"; break;
        case Value::Type::String:
            out += "<string>";
            appendEscaped(out, v.asString());
            out += "</string>\n";
            break;
        case Value::Type::List:
            if (v.asList().empty()) {
                out += "<array/>\n";
                break;
            }
            out += "<array>\n";
            for (const Value& item : v.asList()) write(out, item, depth + 1);
            // The opening line was indented on entry; the closing tag starts a new line and needs
            // its own tabs.
            indent(out, depth);
            out += "</array>\n";
            break;
        case Value::Type::Map:
            if (v.asMap().empty()) {
                out += "<dict/>\n";
                break;
            }
            out += "<dict>\n";
            for (const auto& [key, item] : v.asMap()) {
                if (item.isNull()) continue;  // reads back the same as a missing key
                indent(out, depth + 1);
                out += "<key>";
                appendEscaped(out, key);
                out += "</key>\n";
                write(out, item, depth + 1);
            }
            indent(out, depth);
            out += "</dict>\n";
            break;
    }
}

}  // namespace

bool parse(const std::string& text, Value& out, std::string* error) {
    return parseBuffer(text.data(), text.size(), out, error);
}

ValueMap readMap(const std::string& name, Lookup lookup) {
    Value root;
    if (!readFile(name, root, lookup == Lookup::ExactPath)) return ValueMap();
    // A file can parse correctly and still hold another type, such as an array. The caller gets an
    // empty map for that, for a read failure and for an empty dictionary alike; the log tells them
    // apart.
    if (!root.isMap()) {
        log("plist: %s does not hold a dictionary", Files::instance().nameForLog(name).c_str());
        return ValueMap();
    }
    // The local tree is about to be destroyed, so its map is moved out. Without the move the whole
    // dictionary would be copied, as the expression refers to a part of root, not to a local
    // variable.
    return std::move(root.asMap());
}

ValueList readList(const std::string& name, Lookup lookup) {
    Value root;
    if (!readFile(name, root, lookup == Lookup::ExactPath)) return ValueList();
    if (!root.isList()) {
        log("plist: %s does not hold an array", Files::instance().nameForLog(name).c_str());
        return ValueList();
    }
    return std::move(root.asList());
}

std::string serialize(const Value& root) {
    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    out += "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n";
    out += "<plist version=\"1.0\">\n";
    // Depth 0 puts the root value at the left margin, directly under the plist tag. A null root
    // still writes an empty string element, so the document has a value to read.
    write(out, root, 0);
    out += "</plist>\n";
    return out;
}

bool writeMap(const ValueMap& map, const std::string& path) {
    // The complete text is built before Files is called, and the result of the write is passed on
    // for the caller to check.
    return Files::instance().writeDurably(path, serialize(Value(map)));
}

}  // namespace plist

}  // namespace engine
