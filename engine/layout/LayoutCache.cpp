/*
 * Loads layout files once and shares the parsed data. A request is looked up by the name as given,
 * then by resolved path, and only then read and parsed. File ids live in a table of their own,
 * which clearing leaves alone.
 */
#include "engine/layout/LayoutCache.h"

#include <filesystem>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/render/Caches.h"

namespace engine {

LayoutCache& LayoutCache::instance() {
    static LayoutCache cache;
    return cache;
}

LayoutCache::LayoutCache() {
    // The callback captures this object, so the destructor must unregister it before the object is
    // gone.
    purger_ = registerCachePurger([this] { clear(); });
}

LayoutCache::~LayoutCache() {
    unregisterCachePurger(purger_);
}

// Lexically normal, so that one file reached by different names has one entry and one id.
std::string LayoutCache::resolve(const std::string& path) const {
    const std::string found = path.empty() ? std::string() : Files::instance().fullPathFor(path);
    return found.empty() ? found : std::filesystem::path(found).lexically_normal().string();
}

LayoutFileId LayoutCache::fileIdFor(const std::string& path) {
    std::string key = resolve(path);
    // A file that is not found gets an id under the name as given.
    if (key.empty()) key = path;
    // Ids start at 1. Entries are never removed, so size + 1 is always unused; a known key keeps
    // its old id.
    auto [it, added] = ids_.emplace(key, LayoutFileId(ids_.size() + 1));
    return it->second;
}

std::string LayoutCache::pathOf(LayoutFileId file) const {
    for (const auto& [path, id] : ids_)
        if (id == file) return path;
    return {};
}

std::shared_ptr<const LayoutFileData> LayoutCache::load(const std::string& path) {
    const uint64_t epoch = Files::instance().getResolutionEpoch();
    if (auto it = names_.find(path); it != names_.end() && it->second.epoch == epoch)
        return it->second.file;
    const std::string resolved = resolve(path);
    if (resolved.empty()) {
        log("Layout \"%s\": file not found", path.c_str());
        return nullptr;
    }
    if (auto it = files_.find(resolved); it != files_.end()) {
        // Another name for a loaded file shares its data.
        names_[path] = Named{it->second, epoch};
        return it->second;
    }
    std::string text;
    if (!Files::instance().readText(resolved, text)) {
        log("Layout \"%s\": cannot read \"%s\"", path.c_str(),
            Files::instance().nameForLog(resolved).c_str());
        return nullptr;
    }
    auto file = parseLayoutFile(text, resolved, fileIdFor(resolved));
    if (!file) return nullptr;
    files_.emplace(resolved, file);
    names_[path] = Named{file, epoch};
    return file;
}

bool LayoutCache::isKnownName(const std::string& name) const {
    auto it = names_.find(name);
    return it != names_.end() && it->second.epoch == Files::instance().getResolutionEpoch();
}

bool LayoutCache::isCached(const std::string& path) const {
    const std::string resolved = resolve(path);
    return !resolved.empty() && files_.count(resolved) != 0;
}

void LayoutCache::clear() {
    // Data already handed out lives on through its shared pointers.
    files_.clear();
    names_.clear();
}

}  // namespace engine
