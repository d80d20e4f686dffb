#pragma once
// The preload list "data/preload.xml": plain files read once at start-up ("files") and the
// layout files the loading screen may instantiate before a battle ("csbs"), names below "res/".

#include <list>
#include <mutex>
#include <string>
#include <vector>

class PreloadFiles {
public:
    PreloadFiles() = delete;

    // Reads the list once per run; a missing file leaves both lists empty.
    static void load();
    // Forgets the list so that the next load() reads it again (tests).
    static void reset();

    // Shared by the game thread and the start-up worker; every access takes `lock`.
    static std::size_t pendingFiles();

    static bool loaded;
    static std::list<std::string> files;
    static std::vector<std::string> csbs;
    static std::mutex lock;
};
