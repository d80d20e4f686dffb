// Replays the fuzz corpus and every crasher found so far through the fuzz entry points, so
// the cases the fuzzers found stay mended in every build (no fuzzer compiler needed).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz/FuzzTargets.h"

namespace bwfuzz {
void PrintTo(const Target& target, std::ostream* os) {
    *os << target.name;
}
}  // namespace bwfuzz

namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputsOf(const std::string& target) {
    std::vector<fs::path> inputs;
    for (const char* kind : {"corpus", "crashers"}) {
        const fs::path folder = fs::path(BW_FUZZ_DIR) / kind / target;
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(folder, ec))
            if (entry.is_regular_file()) inputs.push_back(entry.path());
    }
    std::sort(inputs.begin(), inputs.end());
    return inputs;
}

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class FuzzReplay : public ::testing::TestWithParam<bwfuzz::Target> {};

TEST_P(FuzzReplay, EveryStoredInputRunsThrough) {
    const bwfuzz::Target& target = GetParam();
    const std::vector<fs::path> inputs = inputsOf(target.name);
    // The seed corpus of every target is in the tree; an empty folder means a lost corpus.
    ASSERT_FALSE(inputs.empty()) << "no inputs for " << target.name;
    for (const fs::path& input : inputs) {
        SCOPED_TRACE(input.string());
        const std::string bytes = bytesOf(input);
        // A broken invariant aborts inside the entry point; its return is always 0.
        EXPECT_EQ(target.entry(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzReplay, ::testing::ValuesIn(bwfuzz::kTargets),
                         [](const ::testing::TestParamInfo<bwfuzz::Target>& info) {
                             return std::string(info.param.name);
                         });

}  // namespace
