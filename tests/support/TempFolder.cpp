/*
 * Makes a uniquely named folder with mkdtemp, turning failures into an empty path.
 */
#include "support/TempFolder.h"

#include <cstdlib>
#include <system_error>
#include <vector>

namespace bwtest {

std::filesystem::path makeTempFolder(const std::string& prefix) {
    std::error_code ec;
    const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return {};
    const std::string pattern = (base / (prefix + "XXXXXX")).string();
    // mkdtemp overwrites the X characters with the chosen name, so it needs a writable,
    // null-terminated copy.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!::mkdtemp(buf.data())) return {};
    return std::filesystem::path(buf.data());
}

}  // namespace bwtest
