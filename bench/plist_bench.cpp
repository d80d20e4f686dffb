// Reading an XML property list of about 1.5 MB into a variant tree: our reader side by side
// with libplist on the same bytes. The document mixes what the data tables and the save file
// hold: an array of record dictionaries with integers, reals, strings (some with entities),
// booleans, nested arrays and dictionaries.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/base/Value.h"
#include "engine/io/Plist.h"

#ifdef BW_HAVE_LIBPLIST
#include <plist/plist.h>
#endif

namespace {

// Every value derives from `i`, so the document is the same on each run. Record 50 gets id 1050,
// hp 250 × 10 + 17 = 2517, speed 1.5 + 11 × 0.125 = 2.875, the boss flag and model 4.
engine::Value makeRecord(int i) {
    engine::ValueMap record;
    record["id"] = engine::Value(1000 + i);
    // The ampersand and angle brackets must be escaped in XML, so each record makes the readers
    // decode entities.
    record["name"] = engine::Value("monster_" + std::to_string(i) + " & friends <" + std::to_string(i % 7) + ">");
    record["hp"] = engine::Value(250 * (i % 40) + 17);
    record["speed"] = engine::Value(1.5 + (i % 13) * 0.125);
    record["scale"] = engine::Value(0.85f);
    record["boss"] = engine::Value(i % 50 == 0);
    record["model"] = engine::Value("res/model_" + std::to_string(i % 23) + ".csb");
    engine::ValueList path;
    // Six nested dictionaries mixing reals and integers; for i = 3 the point p = 2 is x 5.5, y -1,
    // wait 60.
    for (int p = 0; p < 6; ++p) {
        engine::ValueMap point;
        point["x"] = engine::Value(p * 1.25 + i % 5);
        point["y"] = engine::Value(-p * 0.5);
        point["wait"] = engine::Value(p * 30);
        path.emplace_back(std::move(point));
    }
    record["path"] = engine::Value(std::move(path));
    engine::ValueList drops;
    for (int d = 0; d < 5; ++d) drops.emplace_back(engine::Value((i * 31 + d * 7) % 997));
    record["drops"] = engine::Value(std::move(drops));
    engine::ValueMap skill;
    skill["cd"] = engine::Value(3.75);
    skill["desc"] = engine::Value(std::string("A rather long description text for skill number ") +
                                  std::to_string(i) + ", which fires a spread of shots.");
    record["skill"] = engine::Value(std::move(skill));
    return engine::Value(std::move(record));
}

// Grows the record array until its XML form reaches `targetBytes`.
const std::string& document() {
    // Built once, on the first call. runReader asks for it before its loop, so generation is not
    // timed and all readers get the same bytes.
    static const std::string text = [] {
        constexpr size_t targetBytes = 1536 * 1024;
        engine::ValueList records;
        std::string xml;
        const int step = 256;
        // The size is known only after serialising, so the whole array is written out again after
        // each 256 records. The text ends at or above the target, past it by less than one step's
        // worth.
        while (xml.size() < targetBytes) {
            // The current size is the next index, so numbering continues across passes: the second
            // starts at record 256, id 1256.
            for (int k = 0; k < step; ++k) records.push_back(makeRecord(static_cast<int>(records.size())));
            xml = engine::plist::serialize(engine::Value(records));
        }
        return xml;
    }();
    return text;
}

// Each reader is measured twice: reading alone (the tree is freed with the clock stopped),
// and reading plus freeing the tree.
bool readEngine(const std::string& xml, bool timeFree, benchmark::State& state) {
    // Returns false on a parse error and also on an empty list, so a reader that silently yields
    // nothing is not timed as a success.
    engine::Value root;
    if (!engine::plist::parse(xml, root) || root.asList().empty()) return false;
    benchmark::DoNotOptimize(root);
    // Pause and resume must stay paired around the freeing; both readers do it the same way, so
    // any overhead of the calls falls on both.
    if (!timeFree) state.PauseTiming();
    // Frees the tree at this point. Left to the end of the function, the destructor would run with
    // the clock going and the read-only figure would include it.
    root = engine::Value();
    if (!timeFree) state.ResumeTiming();
    return true;
}

#ifdef BW_HAVE_LIBPLIST
// Mirrors readEngine step by step so that the ratio compares like with like. The result is worked
// out before the tree is freed, and the clock is resumed even when reading failed.
bool readLibplist(const std::string& xml, bool timeFree, benchmark::State& state) {
    plist_t root = nullptr;
    plist_from_xml(xml.data(), static_cast<uint32_t>(xml.size()), &root);
    bool ok = root && plist_array_get_size(root) > 0;
    benchmark::DoNotOptimize(root);
    if (!timeFree) state.PauseTiming();
    if (root) plist_free(root);
    if (!timeFree) state.ResumeTiming();
    return ok;
}
#endif

// The reader is a template argument, so both libraries run through the same loop and failure
// handling. A reader must match this signature and leave the clock running when it returns.
template <bool (*Read)(const std::string&, bool, benchmark::State&)>
void runReader(benchmark::State& state, bool timeFree) {
    const std::string& xml = document();
    for (auto _ : state) {
        if (!Read(xml, timeFree, state)) {
            state.SkipWithError("the reader failed on the generated document");
            return;
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(xml.size()));
    state.counters["doc_bytes"] = static_cast<double>(xml.size());
}

// The reporter sorts results by "ReadAndFree" and "_Engine" in these names, so they are part of
// its input.
void BM_PlistRead_Engine(benchmark::State& state) { runReader<readEngine>(state, false); }
void BM_PlistReadAndFree_Engine(benchmark::State& state) { runReader<readEngine>(state, true); }
BENCHMARK(BM_PlistRead_Engine)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlistReadAndFree_Engine)->Unit(benchmark::kMillisecond);
#ifdef BW_HAVE_LIBPLIST
void BM_PlistRead_Libplist(benchmark::State& state) { runReader<readLibplist>(state, false); }
void BM_PlistReadAndFree_Libplist(benchmark::State& state) { runReader<readLibplist>(state, true); }
BENCHMARK(BM_PlistRead_Libplist)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlistReadAndFree_Libplist)->Unit(benchmark::kMillisecond);
#endif

// Prints both figures and their ratio after the runs.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // With repetitions the median stands for the case; otherwise its single run does.
        for (const Run& run : runs) {
            if (run.error_occurred || run.iterations == 0) continue;
            // Of the aggregates only the median is used; mean, deviation and the like are dropped
            // by the next check.
            bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
            if (run.run_type != Run::RT_Iteration && !median) continue;
            // The bare function name, without the suffixes that repetitions or other settings add
            // to the full name.
            std::string name = run.run_name.function_name;
            bool withFree = name.find("ReadAndFree") != std::string::npos;
            // Anything without "_Engine" counts as libplist, so a benchmark for a third reader
            // would land in that column.
            int side = name.find("_Engine") != std::string::npos ? 0 : 1;
            // Plain runs overwrite each other until a median arrives, and then can no longer
            // replace it. Repetitions of 3.1, 2.9 and 3.4 ms leave 3.4 at first, then the median
            // of 3.1.
            if (median || !fromMedian_[withFree][side]) times_[withFree][side] = run.GetAdjustedRealTime();
            if (median) fromMedian_[withFree][side] = true;
        }
    }
    // Prints a ratio only if both sides have a time. The goal is just text in the output: missing
    // it does not change the exit code.
    void Finalize() override {
        ConsoleReporter::Finalize();
        const char* labels[2] = {"read", "read and free"};
        for (int withFree = 0; withFree < 2; ++withFree) {
            double ours = times_[withFree][0], theirs = times_[withFree][1];
            if (ours > 0 && theirs > 0) {
                std::printf("plist %s: ours %.2f ms, libplist %.2f ms, libplist/ours = %.2fx (goal >= 3x)\n",
                            labels[withFree], ours, theirs, theirs / ours);
            } else if (ours > 0) {
                std::printf("plist %s: ours %.2f ms (no libplist figure)\n", labels[withFree], ours);
            }
        }
    }

private:
    // Indexed by [with freeing][0 ours, 1 libplist]; the zero start value stands for "no figure".
    double times_[2][2] = {};
    bool fromMedian_[2][2] = {};
};

}  // namespace

// Needed in place of BENCHMARK_MAIN to hand over the reporter, which must outlive the run because
// Finalize prints from its stored times.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
