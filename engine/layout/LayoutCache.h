#pragma once
// Parsed layout files by resolved path, and the ids that name each file. The parsed data
// holds no textures; the cache empties itself when the shared caches are purged.
// A name asked for before is answered without resolving it again while the file layer's
// resolution epoch stays the same. Game thread only.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/layout/LayoutData.h"
#include "engine/layout/LayoutRecord.h"

namespace engine {

class LayoutCache {
  public:
    static LayoutCache& instance();

    // The parsed file, read and parsed on first use; null (logged) when the file is missing
    // or malformed. Failures are not cached, so a file that appears later is found.
    std::shared_ptr<const LayoutFileData> load(const std::string& path);
    // The id of a file by its name (resolved through the search paths when found); ids stay
    // the same across clear().
    LayoutFileId fileIdFor(const std::string& path);
    // The resolved path of a file id ("" for an unknown id).
    std::string pathOf(LayoutFileId file) const;

    bool isCached(const std::string& path) const;
    // Whether `name` itself was loaded under the current resolution epoch (no file-system call).
    bool isKnownName(const std::string& name) const;
    std::size_t size() const { return files_.size(); }
    // Drops every parsed file; instances already built are unaffected.
    void clear();

  private:
    LayoutCache();
    ~LayoutCache();
    LayoutCache(const LayoutCache&) = delete;
    LayoutCache& operator=(const LayoutCache&) = delete;
    std::string resolve(const std::string& path) const;

    struct Named {
        std::shared_ptr<const LayoutFileData> file;
        uint64_t epoch = 0;
    };
    std::map<std::string, std::shared_ptr<const LayoutFileData>> files_;  // by resolved path
    std::unordered_map<std::string, Named> names_;                        // by requested name
    std::map<std::string, LayoutFileId> ids_;
    int purger_ = 0;
};

}  // namespace engine
