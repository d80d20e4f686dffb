#pragma once
// The fuzz entry points. Each takes one input, runs it through a reader the way the game
// does and aborts when it sees a result no caller may get. The fuzzers (fuzz/FuzzMain.cpp)
// and the corpus replay test call the same functions.

#include <cstddef>
#include <cstdint>

namespace bwfuzz {

// Property-list reader, compared with pugixml's document of the same bytes.
int plistReader(const uint8_t* data, std::size_t size);
// A layout file built into nodes, with its timeline played a few frames.
int layoutLoader(const uint8_t* data, std::size_t size);
// The JSON wrapper, every value walked.
int jsonWrapper(const uint8_t* data, std::size_t size);
// The save loader with recovery; the input holds "user.xml", ".tmp" and ".bak" (see
// splitSaveInput).
int saveLoader(const uint8_t* data, std::size_t size);
// The account registration reply handler.
int registrationReply(const uint8_t* data, std::size_t size);
// The data update list.
int updateList(const uint8_t* data, std::size_t size);
// The replay file reader, with a write-and-read-back round trip of what it accepts.
int recordingReader(const uint8_t* data, std::size_t size);
// A short battle with the pilot, from the built content's tables with some replaced by the
// input's (a property list, see targets/BattleFuzz.cpp).
int battleFromTables(const uint8_t* data, std::size_t size);

struct Target {
    const char* name;
    int (*entry)(const uint8_t*, std::size_t);
};
// Every target, by the name of its corpus folder.
extern const Target kTargets[8];

}  // namespace bwfuzz
