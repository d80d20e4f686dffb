#pragma once
// The set-up the benchmarks share: a scratch folder, the files pointed at the built content,
// the data tables loaded from it, a headless runtime, and the menu benchmarks' tear-down.

#include <unistd.h>

#include <filesystem>
#include <initializer_list>
#include <string>
#include <system_error>

#include "data/Sys.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Plist.h"
#include "engine/platform/headless/HeadlessView.h"
#include "player/UserData.h"
#include "ui/PublicPopWin.h"

namespace benchsupport {

// The folder "bw_<name>_<pid>" in the temporary folder, made when missing.
inline std::filesystem::path scratchFolder(const std::string& name) {
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("bw_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

// Resources from the built content, found through `searchPaths`; the profile in `writable`.
inline void useBuiltContent(const std::filesystem::path& writable,
                            std::initializer_list<const char*> searchPaths) {
    engine::Files& files = engine::Files::instance();
    files.setResourceRoot(std::string(BW_CONTENT_DIR) + "/");
    files.setWritablePath(writable.string() + "/");
    files.clearSearchPaths();
    for (const char* folder : searchPaths) files.addSearchPath(folder);
}

// A data table of the built content.
inline engine::ValueList builtTable(const std::string& name) {
    return engine::plist::readList(std::string(BW_CONTENT_DIR) + "/data/" + name);
}

// Loads the data tables through `source` (the built ones when none), dropping those loaded
// before.
inline void loadTables(const Sys::FileSource& source = builtTable) {
    if (Sys::_instance) Sys::_instance->release();
    Sys::_instance = Sys::load(source);
}

// A fresh runtime drawing on a 1334x750 headless view.
inline engine::Runtime* headlessRuntime() {
    engine::Runtime::destroyInstance();
    engine::Runtime* runtime = engine::Runtime::getInstance();
    runtime->setView(engine::HeadlessView::create("bench", engine::Rect(0, 0, 1334, 750), 1.0f));
    return runtime;
}

// Undoes a menu benchmark's set-up: the windows, the runtime, the profile, the tables and the
// scratch folder.
inline void tearDownMenus() {
    PublicPopWin::openWins.clear();
    PublicPopWin::Publiclayer = nullptr;
    engine::Runtime::destroyInstance();
    engine::ReleasePool::instance().drain();
    UserData::destroyInstance();
    if (Sys::_instance) Sys::_instance->release();
    Sys::_instance = nullptr;
    std::error_code ignored;
    std::filesystem::remove_all(engine::Files::instance().getWritablePath(), ignored);
}

}  // namespace benchsupport
