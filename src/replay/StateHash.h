#pragma once
// The state a replay is checked against. In a battle: the hero's and the monsters' hit points
// and positions, the shots in flight, the combo count and the wave. Elsewhere: the profile as
// it would be saved (uid and ukey as in a recording, so a replay of a registered profile
// matches) and the screen number.

#include <cstdint>
#include <string>

namespace replay {

// 64-bit FNV-1a.
class Fnv64 {
  public:
    void add(const void* data, std::size_t size);
    void add(int value) { add(&value, sizeof value); }
    void add(float value) { add(&value, sizeof value); }
    void add(const std::string& text) { add(text.data(), text.size()); }
    uint64_t value() const { return hash_; }

  private:
    uint64_t hash_ = 1469598103934665603ull;
};

// The placeholders a recording puts in place of a profile's uid and ukey.
inline constexpr const char* kUidPlaceholder = "replay-uid";
inline constexpr const char* kUkeyPlaceholder = "replay-ukey";

// The battle's state; 0 when no battle runs.
uint64_t battleStateHash();
// The loaded profile's saved text with uid/ukey placeholders, and `scene`.
uint64_t profileStateHash(int scene);
// The profile's text with non-empty uid and ukey replaced by the placeholders; the text as
// it was when it does not parse as a profile.
std::string withPlaceholderIdentity(const std::string& saveText);

}  // namespace replay
