/*
 * Tracks nesting with a single counter and remembers its peak, skipping string contents so that
 * brackets inside them do not count.
 */
#include "engine/base/JsonDepth.h"

namespace engine {

std::size_t jsonNestingDepth(std::string_view text, std::size_t limit) {
    std::size_t depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;  // the escaped byte cannot end the string
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > deepest) {
                    deepest = depth;
                    // With a limit of 2, "[[[" returns 3 at the third bracket and the rest is not
                    // read.
                    if (deepest > limit) return limit + 1;
                }
                break;
            case ']':
            case '}':
                // A stray closing bracket is ignored at zero, where the unsigned counter would
                // otherwise wrap.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

}  // namespace engine
