// The property-list reader against pugixml's document of the same bytes: when pugixml reads
// a well-formed document, our reader gives the same value (read from the document by the same
// rules), except for the differences listed in fuzz/README.md.

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pugixml.hpp>
#include <string>
#include <vector>

#include "engine/base/Value.h"
#include "engine/io/Plist.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/targets/Quiet.h"

namespace bwfuzz {

namespace {

using engine::Value;
using engine::ValueList;
using engine::ValueMap;

constexpr int kReaderDepth = 256;

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string trimmed(const std::string& text) {
    std::size_t b = 0, e = text.size();
    while (b < e && isSpace(text[b])) ++b;
    while (e > b && isSpace(text[e - 1])) --e;
    return text.substr(b, e - b);
}

Value integerOf(const std::string& text) {
    std::string t = trimmed(text);
    if (!t.empty() && t[0] == '+') t.erase(0, 1);
    long long v = 0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (r.ec == std::errc() && r.ptr == t.data() + t.size()) return Value(v);
    return Value(Value(t).asInt64());
}

Value realOf(const std::string& text) {
    std::string t = trimmed(text);
    bool negative = false;
    if (!t.empty() && (t[0] == '+' || t[0] == '-')) {
        negative = t[0] == '-';
        t.erase(0, 1);
    }
    double d = 0.0;
    auto r = std::from_chars(t.data(), t.data() + t.size(), d);
    if (r.ec != std::errc()) d = Value(t).asDouble();
    return Value(negative ? -d : d);
}

// Character data of an element: its text and CDATA children joined (the document keeps
// whitespace-only text only when it is the sole child).
std::string textOf(const pugi::xml_node& node) {
    std::string out;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)
            out += child.value();
    }
    return out;
}

bool isValueName(const std::string& name) {
    static const char* const kNames[] = {"dict",    "array", "string", "data", "date",
                                         "integer", "real",  "true",   "false"};
    for (const char* n : kNames) {
        if (name == n) return true;
    }
    return false;
}

// The value of an element by the reader's rules; null for elements that carry none. The
// depth the document nests to is bounded by the input size the fuzzer gives.
Value valueOf(const pugi::xml_node& node) {
    const std::string name = node.name();
    if (name == "dict") {
        Value result;
        ValueMap& map = result.asMap();
        std::string key;
        bool haveKey = false;
        for (pugi::xml_node child : node.children()) {
            if (child.type() != pugi::node_element) continue;
            if (std::strcmp(child.name(), "key") == 0) {
                key = textOf(child);
                haveKey = true;
                continue;
            }
            if (!haveKey) continue;
            haveKey = false;
            if (!isValueName(child.name())) continue;
            map.insert_or_assign(key, valueOf(child));
        }
        return result;
    }
    if (name == "array") {
        Value result;
        ValueList& list = result.asList();
        for (pugi::xml_node child : node.children()) {
            if (child.type() == pugi::node_element && isValueName(child.name()))
                list.push_back(valueOf(child));
        }
        return result;
    }
    if (name == "string" || name == "data" || name == "date") return Value(textOf(node));
    if (name == "integer") return integerOf(textOf(node));
    if (name == "real") return realOf(textOf(node));
    if (name == "true") return Value(true);
    if (name == "false") return Value(false);
    return Value();
}

int depthOf(const pugi::xml_node& root) {
    // Iterative: the document may nest deeper than the stack allows.
    int deepest = 0;
    std::vector<std::pair<pugi::xml_node, int>> pending{{root, 0}};
    while (!pending.empty()) {
        auto [node, depth] = pending.back();
        pending.pop_back();
        if (depth > deepest) deepest = depth;
        for (pugi::xml_node child : node.children())
            if (child.type() == pugi::node_element) pending.emplace_back(child, depth + 1);
    }
    return deepest;
}

bool same(const Value& a, const Value& b) {
    if (a.getType() != b.getType()) return false;
    switch (a.getType()) {
        case Value::Type::Float: {
            const double x = a.asDouble(), y = b.asDouble();
            return (std::isnan(x) && std::isnan(y)) || x == y;
        }
        case Value::Type::List: {
            const ValueList &l = a.asList(), &r = b.asList();
            if (l.size() != r.size()) return false;
            for (std::size_t i = 0; i < l.size(); ++i)
                if (!same(l[i], r[i])) return false;
            return true;
        }
        case Value::Type::Map: {
            const ValueMap &l = a.asMap(), &r = b.asMap();
            if (l.size() != r.size()) return false;
            for (const auto& [key, value] : l) {
                auto it = r.find(key);
                if (it == r.end() || !same(value, it->second)) return false;
            }
            return true;
        }
        default:
            return a == b;
    }
}

// Markup pugixml reads although it is malformed, so that our refusal is no difference: a
// '<' that starts no tag (pugixml keeps it as text), a "<!" that is no comment, section or
// document type.
bool pugixmlIsLenientOn(const std::string& text) {
    for (std::size_t at = text.find('<'); at != std::string::npos; at = text.find('<', at + 1)) {
        if (at + 1 >= text.size()) return true;
        const unsigned char next = static_cast<unsigned char>(text[at + 1]);
        const bool starts = std::isalpha(next) || next == '_' || next == ':' || next == '/' ||
                            next == '!' || next == '?' || next >= 0x80;
        if (!starts) return true;
        if (next == '!' && text.compare(at, 4, "<!--") != 0 &&
            text.compare(at, 9, "<![CDATA[") != 0 && text.compare(at, 9, "<!DOCTYPE") != 0)
            return true;  // pugixml skips any other declaration
    }
    return false;
}

// A document type declaration with an internal subset, markup or an odd quote inside: the
// two readers skip different spans of it.
bool hasUnusualDoctype(const std::string& text) {
    // pugixml also takes one after the root element.
    std::size_t element = 0;
    while ((element = text.find('<', element)) != std::string::npos && element + 1 < text.size() &&
           !std::isalpha(static_cast<unsigned char>(text[element + 1])))
        ++element;
    if (element != std::string::npos && text.find("<!DOCTYPE", element) != std::string::npos)
        return true;
    for (std::size_t at = text.find("<!DOCTYPE"); at != std::string::npos;
         at = text.find("<!DOCTYPE", at + 1)) {
        const std::size_t end = text.find('>', at);
        if (end == std::string::npos) return true;
        const std::string body = text.substr(at + 9, end - at - 9);
        if (body.find_first_of("<[") != std::string::npos) return true;
        if (std::count(body.begin(), body.end(), '"') % 2 ||
            std::count(body.begin(), body.end(), '\'') % 2)
            return true;
    }
    return false;
}

// A character reference outside 1 ... 0x10FFFF, or not a number (we keep its text, pugixml
// decodes what it can of it), or one that stands for a blank.
bool hasOddCharacterReference(const std::string& text) {
    for (std::size_t at = text.find("&#"); at != std::string::npos; at = text.find("&#", at + 1)) {
        const std::size_t semi = text.find(';', at);
        if (semi == std::string::npos) continue;
        const bool hex = at + 2 < text.size() && text[at + 2] == 'x';
        const char* digits = text.data() + at + (hex ? 3 : 2);
        unsigned long cp = 0;
        auto r = std::from_chars(digits, text.data() + semi, cp, hex ? 16 : 10);
        if (r.ec != std::errc() || r.ptr != text.data() + semi || cp == 0 || cp > 0x10FFFF)
            return true;
        // Blank by reference: we drop a blank run between elements after decoding it,
        // pugixml judges the run before.
        if (cp == 9 || cp == 10 || cp == 13 || cp == 32) return true;
    }
    return false;
}

std::string escaped(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        char hex[8];
        if (c >= 0x20 && c < 0x7f)
            out += static_cast<char>(c);
        else
            std::snprintf(hex, sizeof hex, "\\x%02x", c), out += hex;
    }
    return out;
}

void describeDifference(const Value& a, const Value& b, const std::string& where) {
    if (a.getType() == Value::Type::Map && b.getType() == Value::Type::Map) {
        for (const auto& [key, value] : a.asMap()) {
            auto it = b.asMap().find(key);
            if (it == b.asMap().end())
                std::fprintf(stderr, "%s/[%s]: only ours\n", where.c_str(), escaped(key).c_str());
            else if (!same(value, it->second))
                describeDifference(value, it->second, where + "/" + key);
        }
        for (const auto& [key, value] : b.asMap())
            if (!a.asMap().count(key))
                std::fprintf(stderr, "%s/[%s]: only pugixml\n", where.c_str(),
                             escaped(key).c_str());
        return;
    }
    if (a.getType() == Value::Type::List && b.getType() == Value::Type::List &&
        a.asList().size() == b.asList().size()) {
        for (std::size_t i = 0; i < a.asList().size(); ++i)
            if (!same(a.asList()[i], b.asList()[i]))
                describeDifference(a.asList()[i], b.asList()[i], where + "/" + std::to_string(i));
        return;
    }
    std::fprintf(stderr, "%s: ours %d \"%s\", pugixml %d \"%s\"\n", where.c_str(), int(a.getType()),
                 a.asString().c_str(), int(b.getType()), b.asString().c_str());
}

}  // namespace

int plistReader(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    QuietLog quiet;
    Value ours;
    const bool read = engine::plist::parse(text, ours);
    // What we read writes out and reads back as the same value.
    if (read) {
        Value again;
        if (!engine::plist::parse(engine::plist::serialize(ours), again) || !same(ours, again))
            std::abort();
    }

    // pugixml reads up to a NUL byte as if the text ended there.
    if (text.find('\0') != std::string::npos) return 0;
    if (hasUnusualDoctype(text) || hasOddCharacterReference(text)) return 0;
    pugi::xml_document doc;
    const unsigned options = pugi::parse_default | pugi::parse_ws_pcdata_single;
    if (!doc.load_buffer(text.data(), text.size(), options, pugi::encoding_utf8)) return 0;
    pugi::xml_node root = doc.document_element();
    // pugixml takes several top-level elements (or text after the root); XML allows one.
    std::size_t topLevel = 0;
    for (pugi::xml_node child : doc.children()) topLevel += child.type() != pugi::node_declaration;
    if (topLevel > 1) return 0;
    if (!root) return 0;
    if (depthOf(root) > kReaderDepth) return 0;  // our reader's own limit
    pugi::xml_node valueNode = root;
    if (std::strcmp(root.name(), "plist") == 0) {
        valueNode =
            root.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
        if (!valueNode) {
            if (read) std::abort();
            return 0;
        }
    }
    if (!isValueName(valueNode.name())) {
        if (read) std::abort();
        return 0;
    }
    if (!read) {
        if (pugixmlIsLenientOn(text)) return 0;
        std::abort();
    }
    const Value theirs = valueOf(valueNode);
    if (!same(ours, theirs)) {
        if (std::getenv("BW_FUZZ_VERBOSE")) {
            describeDifference(ours, theirs, "");
        }
        std::abort();
    }
    return 0;
}

}  // namespace bwfuzz
