#pragma once
// Integer settings kept in the writable folder and written through on every set.
// A missing key reads as the given default.

#include <map>
#include <string>

namespace engine {

class KeyValueStore {
public:
    static KeyValueStore& instance();
    int getInteger(const std::string& key, int fallback = 0);
    void setInteger(const std::string& key, int value);
    // Forgets the loaded values (the next read loads the file again); for tests and for a
    // change of writable folder.
    void reset();
    // Removes the partial copies ("UserDefault.xml.part-*") a write cut off by a kill left in
    // the writable folder; the game calls it at start, before anything writes the store.
    void removeStalePartials();

private:
    KeyValueStore() = default;
    void load();
    bool loaded_ = false;
    std::map<std::string, int> values_;
};

}  // namespace engine
