/*
 * Fills two lists from one file and guards them with one mutex, so that a worker can drain `files`
 * while the game thread counts what is left.
 */
#include "loading/PreloadFiles.h"

#include "engine/io/Files.h"
#include "engine/io/Plist.h"

bool PreloadFiles::loaded = false;
std::list<std::string> PreloadFiles::files;
std::vector<std::string> PreloadFiles::csbs;
std::mutex PreloadFiles::lock;

namespace {
const char* const kListFile = "data/preload.xml";
}

void PreloadFiles::load() {
    if (loaded) return;
    // Set before the file is looked for, so a missing list isn't searched for again until reset()
    // clears the flag.
    loaded = true;
    if (!engine::Files::instance().exists(kListFile)) return;
    engine::ValueMap root = engine::plist::readMap(kListFile);
    std::lock_guard<std::mutex> guard(lock);
    for (const engine::Value& name : root["files"].asList()) files.push_back(name.asString());
    for (const engine::Value& name : root["csbs"].asList()) csbs.push_back(name.asString());
}

void PreloadFiles::reset() {
    std::lock_guard<std::mutex> guard(lock);
    loaded = false;
    files.clear();
    csbs.clear();
}

std::size_t PreloadFiles::pendingFiles() {
    std::lock_guard<std::mutex> guard(lock);
    return files.size();
}
