#include "engine/io/Plist.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <pugixml.hpp>

#include "engine/base/Log.h"
#include "engine/io/Files.h"

namespace engine {

namespace plist {

namespace {

// Deeper nesting than this is treated as malformed rather than risking the stack.
constexpr int kMaxDepth = 256;

// Whitespace-only text is kept only where it is an element's sole content
// (<string> </string>), so indentation between elements never becomes a node.
constexpr unsigned kParseFlags = pugi::parse_escapes | pugi::parse_cdata | pugi::parse_eol |
                                 pugi::parse_ws_pcdata_single;

bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

void trim(const char*& begin, const char*& end) {
    while (begin < end && isSpace(*begin)) ++begin;
    while (end > begin && isSpace(end[-1])) --end;
}

// Text of an element: pugixml keeps it in the first PCDATA/CDATA child, in place.
const char* textOf(pugi::xml_node node, size_t& length) {
    pugi::xml_node child = node.first_child();
    if (child && (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata)) {
        if (!child.next_sibling()) {
            const char* text = child.value();
            length = std::strlen(text);
            return text;
        }
    }
    length = 0;
    return "";
}

// Mixed content (text split by comments or CDATA sections) joined in order.
std::string joinedTextOf(pugi::xml_node node) {
    std::string out;
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
    }
    return out;
}

std::string stringOf(pugi::xml_node node) {
    pugi::xml_node child = node.first_child();
    if (child && child.next_sibling()) return joinedTextOf(node);
    size_t length = 0;
    const char* text = textOf(node, length);
    return std::string(text, length);
}

Value integerOf(pugi::xml_node node) {
    size_t length = 0;
    const char* begin = textOf(node, length);
    const char* end = begin + length;
    trim(begin, end);
    if (begin < end && *begin == '+') ++begin;
    long long v = 0;
    auto r = std::from_chars(begin, end, v);
    if (r.ec == std::errc() && r.ptr == end) return Value(v);
    // Anything else (a fraction, an unsigned value beyond 63 bits) goes by the variant rules.
    return Value(Value(std::string(begin, end)).asInt64());
}

Value realOf(pugi::xml_node node) {
    size_t length = 0;
    const char* begin = textOf(node, length);
    const char* end = begin + length;
    trim(begin, end);
    bool negative = false;
    if (begin < end && (*begin == '+' || *begin == '-')) {
        negative = *begin == '-';
        ++begin;
    }
    double d = 0.0;
    auto r = std::from_chars(begin, end, d);
    if (r.ec != std::errc()) d = Value(std::string(begin, end)).asDouble();
    return Value(negative ? -d : d);
}

class Reader {
public:
    bool failed = false;
    std::string error;

    void fail(const char* message) {
        if (!failed) error = message;
        failed = true;
    }

    // Returns false for elements that carry no value (unknown names), which are skipped.
    bool read(pugi::xml_node node, Value& out, int depth) {
        const char* name = node.name();
        switch (name[0]) {
            case 'd':
                if (std::strcmp(name, "dict") == 0) {
                    readDict(node, out, depth);
                    return true;
                }
                if (std::strcmp(name, "data") == 0 || std::strcmp(name, "date") == 0) {
                    out = Value(stringOf(node));
                    return true;
                }
                break;
            case 'a':
                if (std::strcmp(name, "array") == 0) {
                    readArray(node, out, depth);
                    return true;
                }
                break;
            case 's':
                if (std::strcmp(name, "string") == 0) {
                    out = Value(stringOf(node));
                    return true;
                }
                break;
            case 'i':
                if (std::strcmp(name, "integer") == 0) {
                    out = integerOf(node);
                    return true;
                }
                break;
            case 'r':
                if (std::strcmp(name, "real") == 0) {
                    out = realOf(node);
                    return true;
                }
                break;
            case 't':
                if (std::strcmp(name, "true") == 0) {
                    out = Value(true);
                    return true;
                }
                break;
            case 'f':
                if (std::strcmp(name, "false") == 0) {
                    out = Value(false);
                    return true;
                }
                break;
            default: break;
        }
        return false;
    }

private:
    void readDict(pugi::xml_node node, Value& out, int depth) {
        ValueMap& map = out.asMap();
        if (depth > kMaxDepth) {
            fail("nesting too deep");
            return;
        }
        pugi::xml_node child = node.first_child();
        while (child && !failed) {
            if (child.type() != pugi::node_element || std::strcmp(child.name(), "key") != 0) {
                child = child.next_sibling();
                continue;
            }
            pugi::xml_node valueNode = child.next_sibling();
            while (valueNode && valueNode.type() != pugi::node_element) valueNode = valueNode.next_sibling();
            if (!valueNode || std::strcmp(valueNode.name(), "key") == 0) {
                child = valueNode;  // a key without a value is dropped
                continue;
            }
            Value value;
            if (read(valueNode, value, depth + 1)) {
                // Editors usually write keys in order, so the end is the likely place.
                auto it = map.emplace_hint(map.end(), stringOf(child), Value());
                it->second = std::move(value);  // a repeated key keeps the last value
            }
            child = valueNode.next_sibling();
        }
    }

    void readArray(pugi::xml_node node, Value& out, int depth) {
        ValueList& list = out.asList();
        if (depth > kMaxDepth) {
            fail("nesting too deep");
            return;
        }
        size_t count = 0;
        for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) ++count;
        list.reserve(count);
        for (pugi::xml_node c = node.first_child(); c && !failed; c = c.next_sibling()) {
            if (c.type() != pugi::node_element) continue;
            list.emplace_back();
            if (!read(c, list.back(), depth + 1)) list.pop_back();
        }
    }
};

bool parseBuffer(char* data, size_t size, Value& out, std::string* error) {
    out = Value();
    pugi::xml_document doc;
    pugi::xml_parse_result result = doc.load_buffer_inplace(data, size, kParseFlags, pugi::encoding_utf8);
    if (!result) {
        if (error) *error = std::string(result.description()) + " at offset " + std::to_string(result.offset);
        return false;
    }
    pugi::xml_node root = doc.document_element();
    if (root && std::strcmp(root.name(), "plist") == 0) {
        root = root.first_child();
        while (root && root.type() != pugi::node_element) root = root.next_sibling();
    }
    if (!root) {
        if (error) *error = "no value";
        return false;
    }
    Reader reader;
    Value value;
    if (!reader.read(root, value, 0)) {
        if (error) *error = std::string("unknown element <") + root.name() + ">";
        return false;
    }
    if (reader.failed) {
        if (error) *error = reader.error;
        return false;
    }
    out = std::move(value);
    return true;
}

bool readFile(const std::string& name, Value& out) {
    std::string text;
    if (!Files::instance().readText(name, text)) {
        log("plist: cannot read %s", name.c_str());
        return false;
    }
    std::string error;
    if (!parseBuffer(text.data(), text.size(), out, &error)) {
        log("plist: cannot parse %s: %s", name.c_str(), error.c_str());
        return false;
    }
    return true;
}

// ---- writing --------------------------------------------------------------------------------

void appendEscaped(std::string& out, const std::string& text) {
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
    if (std::isnan(d)) {
        out += "nan";
        return;
    }
    if (std::isinf(d)) {
        out += d < 0 ? "-inf" : "inf";
        return;
    }
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, d);  // shortest text that reads back exactly
    out.append(buf, r.ptr);
}

void indent(std::string& out, int depth) { out.append(static_cast<size_t>(depth), '\t'); }

void write(std::string& out, const Value& v, int depth) {
    indent(out, depth);
    switch (v.getType()) {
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
    std::string copy(text);  // parsed in place
    return parseBuffer(copy.data(), copy.size(), out, error);
}

ValueMap readMap(const std::string& name) {
    Value root;
    if (!readFile(name, root)) return ValueMap();
    if (!root.isMap()) {
        log("plist: %s does not hold a dictionary", name.c_str());
        return ValueMap();
    }
    return std::move(root.asMap());
}

ValueList readList(const std::string& name) {
    Value root;
    if (!readFile(name, root)) return ValueList();
    if (!root.isList()) {
        log("plist: %s does not hold an array", name.c_str());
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
    write(out, root, 0);
    out += "</plist>\n";
    return out;
}

bool writeMap(const ValueMap& map, const std::string& path) {
    return Files::instance().writeDurably(path, serialize(Value(map)));
}

}  // namespace plist

}  // namespace engine
