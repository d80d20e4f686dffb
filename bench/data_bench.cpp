// Loading the 35 shipped data tables: the whole Sys load from the files (read, parse, build
// every record, link chains and spawn rows), the property-list parse alone on the same texts,
// and libplist parsing the same texts, with the ratio libplist / ours printed at the end.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/Sys.h"
#include "data/SysLoader.h"
#include "engine/base/Value.h"
#include "engine/io/Plist.h"

#ifdef BW_HAVE_LIBPLIST
#include <plist/plist.h>
#endif

namespace {

// Builds a direct path under the content folder fixed at build time, so reading the tables needs
// no search paths.
std::string dataPath(const std::string& name) { return std::string(BW_CONTENT_DIR) + "/data/" + name; }

// The texts of the 35 files, read once.
const std::vector<std::string>& texts() {
    // Filled on the first call only. The benchmarks reach it through haveData() before their
    // loops, so this disk reading is never timed.
    static const std::vector<std::string> all = [] {
        std::vector<std::string> out;
        for (const std::string& name : sysdata::dataFileNames()) {
            // Binary mode keeps the bytes as stored. A file that cannot be opened yields an empty
            // string instead of an error, which haveData() then notices.
            std::ifstream in(dataPath(name), std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            out.push_back(text.str());
        }
        return out;
    }();
    return all;
}

int64_t totalBytes() {
    int64_t n = 0;
    for (const std::string& t : texts()) n += static_cast<int64_t>(t.size());
    return n;
}

// One empty text is enough to refuse the run, since a missing table would make the figures cover
// less than the full set. It judges the texts only, not whether they parse.
bool haveData() {
    for (const std::string& t : texts()) {
        if (t.empty()) return false;
    }
    return true;
}

// Unlike the parse benchmarks, this one reads the files again in every iteration, so disk or
// file-cache time is part of the result.
void BM_SysLoadFromFiles(benchmark::State& state) {
    if (!haveData()) {
        state.SkipWithError("the built content has no data tables");
        return;
    }
    std::size_t records = 0;
    for (auto _ : state) {
        Sys* sys = Sys::load([](const std::string& name) { return engine::plist::readList(dataPath(name)); });
        // Taken before the release, while the lists can still be read; the sum only gives the
        // optimiser a result it must keep.
        records = sys->getSpawnList().size() + sys->getWarpatternNodeList().size();
        benchmark::DoNotOptimize(records);
        // Each iteration gives up its own Sys, and that release is timed along with the load.
        sys->release();
    }
    state.SetBytesProcessed(state.iterations() * totalBytes());
    state.counters["bytes"] = static_cast<double>(totalBytes());
}
BENCHMARK(BM_SysLoadFromFiles)->Unit(benchmark::kMillisecond);

// `root` lives inside the inner loop, so freeing each tree is timed too. The libplist version
// frees its tree in the loop as well, which keeps the two comparable.
void BM_ParseTables_Engine(benchmark::State& state) {
    if (!haveData()) {
        state.SkipWithError("the built content has no data tables");
        return;
    }
    for (auto _ : state) {
        for (const std::string& text : texts()) {
            engine::Value root;
            if (!engine::plist::parse(text, root)) {
                // After SkipWithError the function must leave the loop itself. The run is then
                // marked as failed and RatioReporter ignores it.
                state.SkipWithError("our reader failed on a shipped table");
                return;
            }
            benchmark::DoNotOptimize(root);
        }
    }
    state.SetBytesProcessed(state.iterations() * totalBytes());
}
BENCHMARK(BM_ParseTables_Engine)->Unit(benchmark::kMillisecond);

#ifdef BW_HAVE_LIBPLIST
void BM_ParseTables_Libplist(benchmark::State& state) {
    if (!haveData()) {
        state.SkipWithError("the built content has no data tables");
        return;
    }
    for (auto _ : state) {
        for (const std::string& text : texts()) {
            plist_t root = nullptr;
            plist_from_xml(text.data(), static_cast<uint32_t>(text.size()), &root);
            // The null preset before the call makes a failed parse visible here, without looking
            // at a return code.
            if (!root) {
                state.SkipWithError("libplist failed on a shipped table");
                return;
            }
            benchmark::DoNotOptimize(root);
            plist_free(root);
        }
    }
    state.SetBytesProcessed(state.iterations() * totalBytes());
}
BENCHMARK(BM_ParseTables_Libplist)->Unit(benchmark::kMillisecond);
#endif

// Results arrive over several ReportRuns calls, so the times wait in members until Finalize.
// Benchmarks are recognised by parts of their names: renaming one without changing the search text
// drops its figure.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            // Aggregates, empty runs and failed runs are left out. With repetitions each plain run
            // overwrites the one before, so the last one is printed.
            if (run.run_type != Run::RT_Iteration || run.iterations == 0 || run.error_occurred) continue;
            const std::string name = run.benchmark_name();
            // The adjusted time is per iteration in the unit the benchmark was registered with.
            // The "ms" in the output relies on kMillisecond at every registration.
            if (name.find("SysLoad") != std::string::npos) load_ = run.GetAdjustedRealTime();
            if (name.find("_Engine") != std::string::npos) ours_ = run.GetAdjustedRealTime();
            if (name.find("_Libplist") != std::string::npos) theirs_ = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        // A time of 0 means the benchmark was filtered out, failed or was not built, so its line
        // is skipped. The ratio reads as a speed-up: 2 ms against 8 ms prints 4.00x.
        if (load_ > 0) std::printf("all 35 tables into Sys: %.3f ms\n", load_);
        if (ours_ > 0 && theirs_ > 0) {
            std::printf("parse only: ours %.3f ms, libplist %.3f ms, libplist/ours = %.2fx\n", ours_, theirs_,
                        theirs_ / ours_);
        } else if (ours_ > 0) {
            std::printf("parse only: ours %.3f ms (no libplist figure)\n", ours_);
        }
    }

private:
    double load_ = 0, ours_ = 0, theirs_ = 0;
};

}  // namespace

// Written out in place of BENCHMARK_MAIN because the custom reporter has to be passed in.
// Initialize takes the flags it knows out of argv; anything left over ends the program with 1.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
