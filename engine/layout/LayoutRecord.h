#pragma once
// What the layout loader remembers on each node it made: the node's id inside every layout
// file it stands for. A plain node belongs to one file; the root of a nested file instance
// belongs to the including file and to the nested one. A timeline of file F finds its nodes
// in any instance of F through these ids.

#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// A layout file, identified by its resolved path; stable for the life of the process.
using LayoutFileId = uint32_t;

struct LayoutRecord {
    static constexpr int kNoId = -1;

    std::vector<std::pair<LayoutFileId, int>> ids;

    // The node's id in `file`, or kNoId.
    int idIn(LayoutFileId file) const {
        for (const auto& [f, id] : ids)
            if (f == file) return id;
        return kNoId;
    }
};

}  // namespace engine
