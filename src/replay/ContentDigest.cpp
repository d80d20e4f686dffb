/*
 * Combines the path, size and bytes of the listed files into one 64-bit FNV value, returned as hex
 * text.
 */
#include "replay/ContentDigest.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "replay/StateHash.h"

namespace replay {

namespace {

bool decidesPlay(const std::filesystem::path& path) {
    const std::string ext = path.extension().string();
    return ext == ".csb" || ext == ".xml" || ext == ".json" || ext == ".plist" || ext == ".txt";
}

}  // namespace

std::string contentDigest(const std::string& contentDir) {
    namespace fs = std::filesystem;
    std::vector<std::string> names;
    std::error_code ec;
    for (fs::recursive_directory_iterator it(contentDir, ec), end; !ec && it != end;
         it.increment(ec)) {
        if (it->is_regular_file(ec) && decidesPlay(it->path()))
            names.push_back(fs::relative(it->path(), contentDir, ec).generic_string());
    }
    // Directory iteration has no guaranteed order; unsorted, two equal folders could give
    // different digests.
    std::sort(names.begin(), names.end());
    Fnv64 f;
    for (const std::string& name : names) {
        // Binary mode keeps line endings unconverted, so equal bytes hash alike on each platform.
        std::ifstream in(fs::path(contentDir) / name, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        f.add(name);
        // The size fixes where a file's bytes end, so they cannot run into the next name
        // unnoticed.
        f.add(static_cast<int>(bytes.size()));
        f.add(bytes);
    }
    char text[24];
    std::snprintf(text, sizeof text, "%016" PRIx64, f.value());
    return text;
}

}  // namespace replay
