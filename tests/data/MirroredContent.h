#pragma once
// The built content seen through links, for planting faults in single files, and the edits
// the checker tests plant.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "check/ContentChecker.h"
#include "data/DataFixture.h"
#include "engine/base/Log.h"

namespace datatest {

namespace fs = std::filesystem;

// The built content seen through links: folders on the way to a file that a case changes
// become real folders of links, so single files can be removed or rewritten without touching
// the build.
class MirroredContent {
  public:
    MirroredContent() { linkEntries(BW_CONTENT_DIR, dir_.path()); }

    void remove(const std::string& rel) {
        own(rel);
        fs::remove(dir_.path() / rel);
    }

    // Rewrites a file's text through `change`.
    void edit(const std::string& rel, const std::function<void(std::string&)>& change) {
        own(rel);
        const fs::path path = dir_.path() / rel;
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        in.close();
        std::string body = text.str();
        ASSERT_FALSE(body.empty()) << rel;
        change(body);
        fs::remove(path);
        std::ofstream(path) << body;
    }

    // Adds (or replaces) a file with the given text.
    void write(const std::string& rel, const std::string& text) {
        own(rel);
        const fs::path path = dir_.path() / rel;
        fs::remove(path);
        std::ofstream(path) << text;
    }

    std::vector<std::string> check(int& status) const {
        std::ostringstream out;
        // The layout parser's own complaints about planted faults are expected.
        engine::setLogToStderr(false);
        status = runContentCheck(dir_.str(), out);
        engine::setLogToStderr(true);
        std::vector<std::string> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

  private:
    static void linkEntries(const fs::path& from, const fs::path& to) {
        for (const auto& entry : fs::directory_iterator(from))
            fs::create_symlink(entry.path(), to / entry.path().filename());
    }

    void own(const std::string& rel) {
        fs::path source = BW_CONTENT_DIR, mirror = dir_.path();
        for (const fs::path& part : fs::path(rel).parent_path()) {
            source /= part;
            mirror /= part;
            if (!fs::is_symlink(mirror)) continue;
            fs::remove(mirror);
            fs::create_directory(mirror);
            linkEntries(source, mirror);
        }
    }

    ScratchDir dir_;
};

// A fault planted in a copy of the content and the line the checker must report for it.
struct PlantedFault {
    std::function<void(MirroredContent&)> plant;
    std::string expectedLine;
};

// Each fault, planted alone in a fresh copy, fails the check (status 1) and is reported on
// its line.
inline void expectEachFaultReported(const std::vector<PlantedFault>& faults) {
    for (const PlantedFault& fault : faults) {
        SCOPED_TRACE(fault.expectedLine);
        MirroredContent copy;
        fault.plant(copy);
        int status = -1;
        const std::vector<std::string> lines = copy.check(status);
        EXPECT_EQ(status, 1);
        EXPECT_NE(std::find(lines.begin(), lines.end(), fault.expectedLine), lines.end())
            << testing::PrintToString(lines);
    }
}

// Replaces the first `"name": "from"` with `"name": "to"`.
inline std::function<void(std::string&)> rename(const std::string& from, const std::string& to) {
    return [from, to](std::string& text) {
        const std::string key = "\"name\": \"" + from + "\"";
        const auto at = text.find(key);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, key.size(), "\"name\": \"" + to + "\"");
    };
}

inline std::function<void(std::string&)> replaceAll(const std::string& from,
                                                    const std::string& to) {
    return [from, to](std::string& text) {
        ASSERT_NE(text.find(from), std::string::npos) << from;
        text = std::regex_replace(text, std::regex(from), to);
    };
}

}  // namespace datatest
