#include "engine/io/ContentPacks.h"

#include <emscripten.h>

#include "engine/io/Files.h"

// The page's side (index.html): Module.bwPacks fetches the packs its list names and writes
// their files under /content as each arrives.
EM_JS(void, bw_packs_fetch_rest_js, (), {
    if (Module.bwPacks) Module.bwPacks.fetchRest();
});

EM_JS(int, bw_packs_all_arrived_js, (), {
    return Module.bwPacks ? (Module.bwPacks.allArrived() ? 1 : 0) : 1;
});

EM_JS(double, bw_packs_fraction_js, (), {
    return Module.bwPacks ? Module.bwPacks.fractionArrived() : 1;
});

namespace engine {

namespace {

bool& seenAll() {
    static bool seen = false;
    return seen;
}

}  // namespace

void ContentPacks::fetchRest() {
    bw_packs_fetch_rest_js();
}

bool ContentPacks::allArrived() {
    if (seenAll()) return true;
    if (bw_packs_all_arrived_js() == 0) return false;
    seenAll() = true;
    // Names looked up before their files arrived are remembered as missing.
    Files& files = Files::instance();
    files.setResourceRoot(files.getResourceRoot());
    return true;
}

float ContentPacks::fractionArrived() {
    if (seenAll()) return 1.0f;
    return static_cast<float>(bw_packs_fraction_js());
}

}  // namespace engine
