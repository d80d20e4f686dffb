/*
 * Keeps integer settings in an in-memory map backed by one plist file. Reads and writes both call
 * load() first, which fills the map once until reset() clears the flag. A set then rewrites the
 * whole file from the map, so keys loaded earlier survive.
 */
#include "engine/io/KeyValueStore.h"

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Plist.h"

namespace engine {

namespace {

const char* const kFileName = "UserDefault.xml";

std::string storePath() { return Files::instance().getWritablePath() + kFileName; }

}  // namespace

KeyValueStore& KeyValueStore::instance() {
    static KeyValueStore store;
    return store;
}

void KeyValueStore::load() {
    if (loaded_) return;
    // Set before the file check, so a missing or unreadable file is not tried again on every call.
    loaded_ = true;
    values_.clear();
    const std::string path = storePath();
    if (!Files::instance().existsAt(path)) return;  // first run: nothing stored yet
    for (const auto& [key, value] : plist::readMap(path, plist::Lookup::ExactPath))
        values_[key] = value.asInt();
}

int KeyValueStore::getInteger(const std::string& key, int fallback) {
    load();
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

void KeyValueStore::setInteger(const std::string& key, int value) {
    load();
    values_[key] = value;
    ValueMap map;
    for (const auto& [k, v] : values_) map.emplace(k, Value(v));
    if (!plist::writeMap(map, storePath())) log("KeyValueStore: cannot save %s", key.c_str());
}

void KeyValueStore::removeStalePartials() {
    const std::filesystem::path store(storePath());
    const std::string prefix = std::string(kFileName) + ".part-";
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(store.parent_path(), ec)) {
        // rfind at position 0 tests for a leading match; UserDefault.xml itself lacks the ".part-"
        // suffix and stays.
        if (entry.path().filename().string().rfind(prefix, 0) == 0) std::filesystem::remove(entry.path(), ec);
    }
}

void KeyValueStore::reset() {
    loaded_ = false;
    values_.clear();
}

}  // namespace engine
