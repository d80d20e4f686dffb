// A layout file built into nodes with its timeline, played for a few frames in a running
// scene: any bytes give a node or null, never a crash or a leak.

#include <fstream>
#include <string>

#include "engine/base/Ref.h"
#include "engine/io/Files.h"
#include "engine/layout/LayoutCache.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/scene/Scene.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/targets/Quiet.h"
#include "fuzz/targets/World.h"

namespace bwfuzz {

int layoutLoader(const uint8_t* data, std::size_t size) {
    static const std::string folder = scratchFolder("layout");
    {
        std::ofstream out(folder + "fuzz.csb", std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    QuietLog quiet;
    engine::Scene* root = scene();
    engine::Files& files = engine::Files::instance();
    files.clearSearchPaths();
    files.addSearchPath(folder);
    engine::LayoutCache::instance().clear();
    engine::Timeline* timeline = nullptr;
    engine::Node* node = engine::LayoutLoader::createNodeWithTimeline("fuzz.csb", &timeline);
    if (node) {
        root->addChild(node);
        if (timeline) timeline->play(true);
        runFrames(3);
        if (timeline && timeline->getEndFrame() > 0) {
            timeline->play(timeline->getEndFrame() / 2, timeline->getEndFrame(), false);
            runFrames(2);
        }
        node->removeFromParentAndCleanup(true);
    }
    engine::ReleasePool::instance().drain();
    engine::LayoutCache::instance().clear();
    return 0;
}

}  // namespace bwfuzz
