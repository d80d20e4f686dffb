#pragma once
// Text that any XML 1.0 reader accepts: valid UTF-8 holding only characters XML allows.

#include <string>
#include <string_view>

namespace engine {

// Each malformed UTF-8 sequence (stray continuation bytes, truncated or overlong forms,
// surrogates, code points past U+10FFFF) and the non-characters U+FFFE and U+FFFF become
// U+FFFD; control characters other than tab and line feed (U+0000-U+001F, U+007F-U+009F)
// are dropped. Valid text comes back unchanged.
std::string toXmlText(std::string_view text);
// True when toXmlText would return the text unchanged.
bool isXmlText(std::string_view text);

}  // namespace engine
