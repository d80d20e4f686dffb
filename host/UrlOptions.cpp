#include "host/UrlOptions.h"

#include <cstdlib>

namespace host {

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "+" and %XX as a form encodes them; a broken escape stays as it is.
std::string decode(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 &&
                   hexValue(text[i + 2]) >= 0) {
            out += char(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

bool isOn(const std::string& value) {
    return value.empty() || value == "1" || value == "true" || value == "yes";
}

}  // namespace

std::vector<std::string> argumentsFromQuery(const std::string& query) {
    std::vector<std::string> args{"blazewing"};
    std::size_t start = !query.empty() && query[0] == '?' ? 1 : 0;
    bool clock = false;
    while (start < query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string pair = query.substr(start, end - start);
        start = end + 1;
        if (pair.empty()) continue;
        const std::size_t eq = pair.find('=');
        const std::string name = decode(pair.substr(0, eq));
        const std::string value = eq == std::string::npos ? "" : decode(pair.substr(eq + 1));
        if (name == "autoplay") {
            if (isOn(value)) args.push_back("--autoplay");
        } else if (name == "seed" || name == "frames" || name == "clock") {
            args.push_back("--" + name);
            args.push_back(value);
            clock = clock || name == "clock";
        } else {
            // Kept as a word no option starts with, so that the parser refuses it by name.
            args.push_back(name.empty() ? "=" : name);
        }
    }
    // The desktop steps a stepped clock only headless; here it means fixed steps.
    if (clock) args.push_back("--headless");
    return args;
}

ParsedOptions parseUrlOptions(const std::string& query) {
    const std::vector<std::string> args = argumentsFromQuery(query);
    std::vector<const char*> argv;
    for (const std::string& arg : args) argv.push_back(arg.c_str());
    return parseOptions(int(argv.size()), argv.data());
}

}  // namespace host
