// The JSON wrapper: whatever the text, parsing and walking every value stays defined, and a
// refused deep text logs one line.

#include <cstdlib>
#include <string>
#include <vector>

#include "common/Json.h"
#include "engine/base/JsonDepth.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/targets/Quiet.h"

namespace bwfuzz {

int jsonWrapper(const uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    QuietLog quiet;
    JsonValue root = JsonParser::parse(text);
    if (engine::jsonNestingDepth(text) > engine::kMaxJsonDepth) {
        if (root.getType() != JsonValue::NONE || quiet.lines() != 1) std::abort();
        return 0;
    }
    // Walk with an explicit stack; the depth the wrapper accepts bounds it anyway.
    std::vector<JsonValue> pending{root};
    std::size_t seen = 0;
    while (!pending.empty()) {
        JsonValue v = pending.back();
        pending.pop_back();
        ++seen;
        (void)v.asBool();
        (void)v.asInt();
        (void)v.asFloat();
        (void)v.asString();
        (void)v["id"];
        switch (v.getType()) {
            case JsonValue::ARRAY:
                for (JsonValue item : v) pending.push_back(item);
                if (v[v.size()].getType() != JsonValue::NONE) std::abort();
                break;
            case JsonValue::OBJECT:
                if (v[0].getType() != JsonValue::NONE) std::abort();
                break;
            default:
                if (v.size() != 0) std::abort();
                break;
        }
    }
    if (seen == 0) std::abort();
    return 0;
}

}  // namespace bwfuzz
