#pragma once
// The recording's text format: one record a line, fields split by single spaces.
//
//   blazewing-replay 1                   format name and version (first line)
//   version TEXT                         program version (another one is only logged)
//   content HEX                          digest of the content that decides play
//   seed N                               the shared generators' seed
//   clock MILLIS OFFSET                  clock start (ms since 1970, UTC) and UTC offset (s)
//   autoplay 0|1
//   battle LEVEL[:hard]                  optional
//   campaign 1                           optional (--campaign)
//   account-server URL                   optional
//   debug-cfg TEXT                       optional: debug_cfg.json's content
//   profile TEXT|-                       the save file as loaded; - for none
//   step F BITS                          frame step from frame F on: the double's 16 hex digits
//   touch F b|p began|moved|ended|cancelled ID XBITS YBITS   (float bits, 8 hex digits each)
//   key F b|p CODE 0|1                   key released/pressed
//   stick F b|p XBITS YBITS              a game pad stick's tilt (float bits, each -1 ... 1)
//   text F b|p TEXT / backspace F b|p / background F b|p / foreground F b|p
//   http F REQUEST STATUS 0|1 ERROR BODY a reply to the REQUEST-th request sent (from 1),
//                                        delivered at the start of frame F
//   job F TEXT                           background work taken up during frame F
//   check F SCENE HASH                   state after frame F (16 hex digits)
//   end F                                the last frame (last line)
// b: before frame F (between frames); p: during frame F, where the pilot acts. Within each kind of
// record (steps, input, replies, take-ups, checkpoints) frames never go back. TEXT fields are
// escaped: bytes outside '!'..'~', '%' and '~' as %XX; '~' alone is the empty text.

#include <string>
#include <string_view>

#include "replay/Recording.h"

namespace replay {

inline constexpr const char* kFormatName = "blazewing-replay";
inline constexpr int kFormatVersion = 1;
// Frames beyond this (three weeks at 60 frames a second) are refused as broken.
inline constexpr uint64_t kMaxFrame = 100000000;

std::string escapeText(std::string_view text);
// False when `field` is not a valid escaped text.
bool unescapeText(std::string_view field, std::string& out);

// The lines before the first frame record, each ending in '\n'.
std::string headerLines(const Recording& recording);
std::string stepLine(const RecordedStep& step);
// Empty for events that are not recorded (resize, quit).
std::string inputLine(const RecordedInput& input);
std::string replyLine(const RecordedReply& reply);
std::string takeUpLine(const RecordedTakeUp& takeUp);
std::string checkpointLine(const Checkpoint& checkpoint);
std::string endLine(uint64_t lastFrame);

// The whole recording as text.
std::string writeRecording(const Recording& recording);

}  // namespace replay
