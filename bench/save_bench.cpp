// Saving (with every fsync) and loading a full profile: every shipped hero with its skills,
// every artifact, every level starred on both difficulties. Each figure is one operation,
// repeated, with median and maximum.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "data/Sys.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Plist.h"
#include "player/UserData.h"

namespace {

// The process id keeps runs at the same time apart. The path is fixed at the first call, so main()
// removes the same folder that prepare() filled.
const std::filesystem::path& benchDir() {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bw_save_bench_" + std::to_string(::getpid()));
    return dir;
}

// The shipped tables in Sys, and a profile that owns and has done everything they hold.
bool prepare() {
    // The static runs the set-up once, and both benchmarks and all their repetitions share its
    // result. A failure is remembered too and not tried again.
    static const bool ready = [] {
        engine::setLogToStderr(false);
        std::filesystem::create_directories(benchDir());
        // Set before the profile is first asked for, so that it is read and written in the scratch
        // folder.
        engine::Files::instance().setWritablePath(benchDir().string());
        engine::Runtime::getInstance();
        Sys::_instance = Sys::load([](const std::string& name) {
            return engine::plist::readList(std::string(BW_CONTENT_DIR) + "/data/" + name);
        });
        Sys* sys = Sys::_instance;
        // Without heroes or maps there is no full profile to measure, so stop before building one.
        if (sys->getHeroList().empty() || sys->getMapList().empty()) return false;
        UserData* p = UserData::getInstance();
        p->applyRegistrationReply(R"({"code":0,"uid":"100200300","ukey":"bench-key"})");
        for (Sys::Hero* hero : sys->getHeroList()) {
            UserData::HeroData* owned = p->addHero(hero->id, 20, 35, 0, 1);
            if (!owned) continue;
            for (Sys::Skill* skill : sys->getSkillListByHeroId(hero->id)) owned->skills[skill->id] = 5;
        }
        for (Sys::Artifact* artifact : sys->getArtifactList()) p->addArtifactById(artifact->id);
        for (Sys::Map* map : sys->getAllMaps()) {
            for (int difficulty : {0, 1}) p->getMapDataByDifficulty(difficulty).setMapStar(map->id, 3);
        }
        for (Sys::AreaAward* award : sys->getAreaAwardList()) p->addAreaAwardId(award->id);
        p->addGold(987654);
        p->addGem(4321);
        // This first save leaves a complete file behind, so BM_LoadData has something to read even
        // when it runs alone.
        return p->saveData();
    }();
    return ready;
}

void BM_SaveData(benchmark::State& state) {
    if (!prepare()) {
        state.SkipWithError("the built content has no data tables, or the save failed");
        return;
    }
    UserData* p = UserData::getInstance();
    for (auto _ : state) {
        // One more gold each time, so successive saves do not hold the same amount.
        p->addGold(1);
        if (!p->saveData()) state.SkipWithError("save failed");
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(p->getSavePath()));
}

void BM_LoadData(benchmark::State& state) {
    if (!prepare()) {
        state.SkipWithError("the built content has no data tables, or the save failed");
        return;
    }
    for (auto _ : state) {
        // The instance has to be gone before the timed getInstance(), which would otherwise just
        // return the existing profile. Destroying it writes to disk, hence the pause.
        state.PauseTiming();
        UserData::destroyInstance();  // saves the same profile once more, untimed
        state.ResumeTiming();
        benchmark::DoNotOptimize(UserData::getInstance());
    }
    UserData* p = UserData::getInstance();
    state.counters["heroes"] = static_cast<double>(p->getHeros().size());
    // Adds both difficulties, so a map starred on each counts twice.
    state.counters["starred"] = static_cast<double>(p->getMapDataByDifficulty(0).mapStar.size() +
                                                    p->getMapDataByDifficulty(1).mapStar.size());
}

// Statistic over the repetitions; the empty check avoids reading through end().
double maximum(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// One iteration in each of 200 repetitions makes every sample a single save, so the maximum is the
// slowest save and not the slowest average of a batch. Real time is used because waiting for the
// disk takes no processor time.
BENCHMARK(BM_SaveData)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(200)
    ->ComputeStatistics("max", maximum)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LoadData)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(200)
    ->ComputeStatistics("max", maximum)
    ->ReportAggregatesOnly(true);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Destroying the profile saves it once more, so this comes before the folder is removed. The
    // error code overload keeps a failed removal from throwing.
    UserData::destroyInstance();
    std::error_code ec;
    std::filesystem::remove_all(benchDir(), ec);
    return 0;
}
