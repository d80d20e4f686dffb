#pragma once
// Helpers for the data-table tests: tables given as record lists, loaded into a separate Sys,
// and a scratch folder that is removed afterwards.

#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>

#include "data/Sys.h"
#include "engine/base/Value.h"

namespace datatest {

using engine::Value;
using engine::ValueList;
using engine::ValueMap;
using Tables = std::map<std::string, ValueList>;

struct SysRelease {
    void operator()(Sys* sys) const { sys->release(); }
};
using SysHandle = std::unique_ptr<Sys, SysRelease>;

inline Sys::FileSource sourceOf(Tables tables) {
    return [tables = std::move(tables)](const std::string& name) {
        auto it = tables.find(name);
        return it == tables.end() ? ValueList{} : it->second;
    };
}

inline SysHandle loadTables(Tables tables) { return SysHandle(Sys::load(sourceOf(std::move(tables)))); }

// A folder below the system's temporary folder, removed with everything in it.
class ScratchDir {
public:
    ScratchDir() {
        std::random_device rd;
        path_ = std::filesystem::temp_directory_path() /
                ("bw_data_" + std::to_string(rd()) + "_" + std::to_string(rd()));
        std::filesystem::create_directories(path_);
    }
    ~ScratchDir() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::string str() const { return path_.string(); }

private:
    std::filesystem::path path_;
};

}  // namespace datatest
