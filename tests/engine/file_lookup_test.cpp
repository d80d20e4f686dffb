// Remembered name resolution: the file layer's look-up count stays still for names it has
// resolved (found or not) until its folders change or it writes, renames or removes a file that
// could answer a name; writable-folder and absolute names are always looked up. Above it, a
// steady frame of sprites, layout instances with texture timelines and particle emitters made
// from files makes no file-system call, an update installed in the writable folder is used at
// once, and particle files are parsed once until the caches are purged.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/layout/LayoutCache.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/layout/Timeline.h"
#include "engine/render/Caches.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "engine/scene/ParticleCache.h"
#include "engine/scene/ParticleEmitter.h"
#include "engine/scene/Sprite.h"
#include "support/FrameImage.h"
#include "support/RuntimeFixture.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

Files& files() {
    return Files::instance();
}

// The look-ups (stat and open) that `fn` makes.
uint64_t lookupsDuring(const std::function<void()>& fn) {
    // The counter only grows, so the difference is what `fn` cost, including look-ups made inside
    // the checks it runs. An ASSERT that fails in `fn` leaves only that lambda, and the count is
    // still returned.
    const uint64_t before = files().getLookupCount();
    fn();
    return files().getLookupCount() - before;
}

// Each channel byte is 200, so the tests tell images apart by size alone: 4 by 4 takes 64 bytes, 8
// by 2 also takes 64 but gives another content size. The function returns void because ASSERT
// needs that, and a failure here doesn't stop the calling test by itself.
void writeImage(const std::string& path, int w, int h) {
    fs::create_directories(fs::path(path).parent_path());
    RgbaImage image{w, h, std::vector<uint8_t>(std::size_t(w) * std::size_t(h) * 4, 200)};
    ASSERT_TRUE(writePngFile(path, image));
}

// Goes through the file layer, so the layer hears of the write. The parent folders are made first
// because writeFile fails when the folder is missing.
void writeText(const std::string& path, const std::string& text) {
    fs::create_directories(fs::path(path).parent_path());
    ASSERT_TRUE(files().writeFile(path, text));
}

// The sprite starts on fx/a.png and the track puts fx/b.png on the same node from frame 2 of 4.
// After three played frames the node should therefore show the second image.
const char* const kEffectLayout = R"({
  "version": 1,
  "root": {
    "kind": "node", "id": 0, "name": "hit", "size": [16, 16],
    "children": [{"kind": "sprite", "id": 1, "name": "flash", "image": "fx/a.png"}]
  },
  "timeline": {
    "duration": 4,
    "tracks": [{"node": 1, "property": "texture", "keys": [
      {"frame": 0, "value": "fx/a.png"}, {"frame": 2, "value": "fx/b.png"}]}]
  }
})";

// The texture is named without a folder, so for fx/spark.plist it has to be found beside the file,
// as fx/spark.png. The variances are not zero, which lets a test see whether random values are
// really drawn. Only the maximum differs between calls and shows which text was parsed.
std::string particles(int maxParticles) {
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>texture</key><string>spark.png</string>
<key>maxParticles</key><integer>)" +
           std::to_string(maxParticles) + R"(</integer>
<key>emissionRate</key><real>30</real>
<key>lifetime</key><real>1</real>
<key>lifetimeVariance</key><real>0.5</real>
<key>speed</key><real>20</real>
<key>speedVariance</key><real>10</real>
</dict></plist>
)";
}

// A content root with two search paths, "update" (in the writable folder) before "shipped".
class FileLookupTest : public bwtest::RuntimeFixture {
  protected:
    // Files is one object for the whole process, so the old root and writable folder are saved
    // before they are replaced. Search order matters: a file in update_ hides one of the same name
    // in shipped_. Only shipped_ is created here; tests that install an update make the update
    // folder themselves.
    void SetUp() override {
        RuntimeFixture::SetUp();
        previousRoot_ = files().getResourceRoot();
        previousWritable_ = files().getWritablePath();
        shipped_ = dir_.file("shipped/");
        update_ = dir_.file("writable/update/");
        fs::create_directories(shipped_);
        files().setResourceRoot("");
        files().setWritablePath(dir_.file("writable/"));
        files().clearSearchPaths();
        files().addSearchPath(update_);
        files().addSearchPath(shipped_);
        // The sink captures `this`, so it must be removed before the fixture is destroyed.
        sink_ = addLogSink([this](const std::string& line) { lines_.push_back(line); });
        setLogToStderr(false);
    }
    // The caches outlive a test, and a later one expects to start without parsed particle files
    // (it checks for a size of exactly 1). They are emptied after the base fixture is torn down
    // and before the folders are put back.
    void TearDown() override {
        removeLogSink(sink_);
        setLogToStderr(true);
        RuntimeFixture::TearDown();
        purgeUnusedCaches();
        TextureCache::instance().removeAll();
        files().clearSearchPaths();
        files().setResourceRoot(previousRoot_);
        if (!previousWritable_.empty()) files().setWritablePath(previousWritable_);
    }

    bwtest::TempDir dir_;
    // Both folder names end with a slash, so tests append relative names directly.
    std::string shipped_, update_, previousRoot_, previousWritable_;
    std::vector<std::string> lines_;
    int sink_ = 0;
};

// The first two calls fill the memory, one with a hit and one with a miss. The four calls that
// follow must then cost nothing, which also shows that exists() answers from the same memory as
// fullPathFor().
TEST_F(FileLookupTest, ResolvedNamesAndMissingOnesAreRemembered) {
    writeText(shipped_ + "data/table.xml", "<plist/>");
    EXPECT_EQ(files().fullPathFor("data/table.xml"), shipped_ + "data/table.xml");
    EXPECT_EQ(files().fullPathFor("data/none.xml"), "");
    EXPECT_EQ(lookupsDuring([this] {
                  EXPECT_EQ(files().fullPathFor("data/table.xml"), shipped_ + "data/table.xml");
                  EXPECT_TRUE(files().exists("data/table.xml"));
                  EXPECT_EQ(files().fullPathFor("data/none.xml"), "");
                  EXPECT_FALSE(files().exists("data/none.xml"));
              }),
              0u);
    // Reading still opens the file, once.
    EXPECT_EQ(lookupsDuring([] { EXPECT_EQ(files().readText("data/table.xml"), "<plist/>"); }), 1u);
}

// Each kind of folder change must drop a remembered miss. The miss is made stale on purpose, by
// creating the file where the layer can't notice, so a fresh answer after the change can only come
// from a new search.
TEST_F(FileLookupTest, FolderChangesForgetEverything) {
    struct Case {
        const char* name;
        std::function<void(const std::string& dir)> change;
        std::string expected;  // where "late.txt" is found afterwards, relative to the temp dir
    };
    // The extra folder is already a search path in each round, so even a change that has nothing
    // to do with it, such as a new writable folder, must lead to the file being found. One case
    // gives the folder without its closing slash and still expects a single slash in the result.
    const Case cases[] = {
        {"a search path added",
         [](const std::string& dir) { files().addSearchPath(dir + "extra/"); }, "extra/late.txt"},
        {"search paths cleared and set again",
         [](const std::string& dir) {
             files().clearSearchPaths();
             files().addSearchPath(dir + "extra");
         },
         "extra/late.txt"},
        {"the root changed",
         [](const std::string& dir) { files().setResourceRoot(dir + "extra/"); }, "extra/late.txt"},
        {"the writable folder changed",
         [](const std::string& dir) { files().setWritablePath(dir + "writable2/"); },
         "extra/late.txt"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        files().setResourceRoot("");
        files().clearSearchPaths();
        files().addSearchPath(update_);
        files().addSearchPath(shipped_);
        files().addSearchPath(dir_.file("extra/"));
        // The round before left late.txt here. Without this removal the first look-up would find
        // it, and no miss would be remembered.
        fs::remove_all(dir_.file("extra"));
        EXPECT_EQ(files().fullPathFor("late.txt"), "");
        // Made behind the file layer's back: not noticed while nothing changes.
        fs::create_directories(dir_.file("extra"));
        // A plain stream bypasses Files. The next check expects the old answer, an empty path,
        // although the file now exists.
        std::ofstream(dir_.file("extra/late.txt")) << "x";
        EXPECT_EQ(files().fullPathFor("late.txt"), "");
        // The epoch is compared only for being different; nothing here relies on how far it moves.
        const uint64_t epoch = files().getResolutionEpoch();
        c.change(dir_.path());
        EXPECT_NE(files().getResolutionEpoch(), epoch);
        EXPECT_EQ(files().fullPathFor("late.txt"), dir_.file(c.expected));
    }
}

TEST_F(FileLookupTest, WritesRenamesAndRemovesThroughTheLayerAreSeenAtOnce) {
    writeText(shipped_ + "data/heroes.xml", "shipped");
    EXPECT_EQ(files().readText("data/heroes.xml"), "shipped");
    EXPECT_EQ(files().fullPathFor("data/new.xml"), "");

    // An update installed the way a download does: a temporary file renamed into place.
    fs::create_directories(update_ + "data");
    // The temporary name is not the one being asked for, so the shipped copy must still answer.
    // Only the rename puts a file at a place that comes earlier in the search order.
    ASSERT_TRUE(files().writeDurably(update_ + "data/heroes.xml.download", "updated"));
    EXPECT_EQ(files().readText("data/heroes.xml"), "shipped");
    ASSERT_TRUE(files().rename(update_ + "data/heroes.xml.download", update_ + "data/heroes.xml"));
    EXPECT_EQ(files().readText("data/heroes.xml"), "updated");

    // The steps build on each other and can't be reordered: each starts from the files the one
    // before it left in update_.
    struct Step {
        const char* name;
        std::function<bool()> act;
        const char* heroes;  // what "data/heroes.xml" reads afterwards
        const char* added;   // what "data/new.xml" reads afterwards
    };
    // For heroes.xml the answer goes from updated to shipped, then again, then shipped, as the
    // copy in update_ leaves, returns and is removed. An empty string for new.xml means it isn't
    // found, since a failed readText returns an empty text.
    const Step steps[] = {
        {"a plain write adds a file",
         [this] { return files().writeFile(update_ + "data/new.xml", "new"); }, "updated", "new"},
        {"a rename moves the update away",
         [this] { return files().rename(update_ + "data/heroes.xml", update_ + "data/old.xml"); },
         "shipped", "new"},
        {"a durable write puts it back",
         [this] { return files().writeDurably(update_ + "data/heroes.xml", "again"); }, "again",
         "new"},
        {"a removal", [this] { return files().remove(update_ + "data/new.xml"); }, "again", ""},
        {"a removal of the update falls back to the shipped copy",
         [this] { return files().remove(update_ + "data/heroes.xml"); }, "shipped", ""},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        ASSERT_TRUE(s.act());
        EXPECT_EQ(files().readText("data/heroes.xml"), s.heroes);
        EXPECT_EQ(files().readText("data/new.xml"), s.added);
    }
}

TEST_F(FileLookupTest, WritableFolderAbsoluteAndDottedNamesAreAlwaysLookedUp) {
    writeText(shipped_ + "x.txt", "x");
    // The dotted names are relative to the temporary folder, so it becomes the root for this test.
    files().setResourceRoot(dir_.path());
    writeText(dir_.file("writable/save.dat"), "s");
    struct Case {
        const char* name;
        std::string request;
        std::string found;
    };
    // The expected paths keep the "./" and "../" parts: the layer joins the name to the root
    // without tidying it.
    const Case cases[] = {
        {"absolute", shipped_ + "x.txt", shipped_ + "x.txt"},
        {"in the writable folder", files().getWritablePath() + "save.dat",
         dir_.file("writable/save.dat")},
        {"with a ./ part", "shipped/./x.txt", dir_.file("shipped/./x.txt")},
        {"with a .. part", "writable/../shipped/x.txt", dir_.file("writable/../shipped/x.txt")},
        {"missing and absolute", dir_.file("nothing.txt"), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(files().fullPathFor(c.request), c.found);
        // The call before has already resolved the name, so a remembered answer would cost 0 here.
        // At least one look-up is asked for, not an exact number, and the missing absolute name
        // must be looked up again too.
        EXPECT_GE(lookupsDuring([&] { EXPECT_EQ(files().fullPathFor(c.request), c.found); }), 1u);
    }
}

TEST_F(FileLookupTest, SteadyFramesOfEffectsMakeNoFileSystemCall) {
    writeImage(shipped_ + "fx/a.png", 4, 4);
    writeImage(shipped_ + "fx/b.png", 8, 2);
    writeImage(shipped_ + "fx/spark.png", 2, 2);
    writeText(shipped_ + "fx/hit.csb", kEffectLayout);
    writeText(shipped_ + "fx/spark.plist", particles(20));

    std::vector<RefPtr<Node>> live;
    // One round detaches the nodes of the last round, builds eight layouts and eight sprites with
    // an emitter each, and plays three frames. The references in `live` keep the nodes alive for
    // the checks afterwards. An ASSERT in here ends the round, not the test.
    auto frameOfEffects = [&] {
        for (auto& n : live) n->removeFromParent();
        live.clear();
        for (int i = 0; i < 8; ++i) {
            Timeline* timeline = nullptr;
            Node* hit = LayoutLoader::createNodeWithTimeline("fx/hit.csb", &timeline);
            ASSERT_NE(hit, nullptr);
            timeline->play(true);
            // Even rounds of the loop use fx/b.png and odd ones fx/a.png, so both images are also
            // asked for by name outside the timeline.
            Sprite* sprite = Sprite::create(i % 2 ? "fx/a.png" : "fx/b.png");
            ASSERT_NE(sprite, nullptr);
            sprite->addChild(ParticleEmitter::create("fx/spark.plist"));
            // The cast gives both list entries the same type; without it the braces would hold a
            // Node* and a Sprite* and the loop would not compile.
            for (Node* n : {hit, static_cast<Node*>(sprite)}) {
                scene()->addChild(n);
                live.emplace_back(n);
            }
        }
        frames().runFrames(3);  // the texture track swaps images
    };
    // The first round loads everything and may touch the disk. Measuring starts only after it.
    frameOfEffects();
    Node* flash = live[0]->getChildByName("flash");
    ASSERT_NE(flash, nullptr);
    // The size proves the track ran, because the layout's own image is 4 by 4. Without this check,
    // zero look-ups could merely mean that no texture was ever swapped.
    EXPECT_EQ(flash->getContentSize(), Size(8, 2)) << "the track showed fx/b.png";
    // Five rounds make 40 layouts, 40 sprites and 40 emitters, all from names resolved before.
    EXPECT_EQ(lookupsDuring([&] {
                  for (int i = 0; i < 5; ++i) frameOfEffects();
              }),
              0u);
    // Layouts and sprites alternate in `live`, so index 1 is the first sprite, and the emitter is
    // its only child.
    auto* emitter = dynamic_cast<ParticleEmitter*>(live[1]->getChildren().at(0));
    ASSERT_NE(emitter, nullptr);
    EXPECT_EQ(emitter->getConfig().maxParticles, 20);
    ASSERT_NE(emitter->getTexture(), nullptr);
    EXPECT_EQ(emitter->getTexture()->getPixelsWide(), 2) << "spark.png beside the particle file";
    EXPECT_GT(emitter->getParticleCount(), 0u);
}

TEST_F(FileLookupTest, ImageUpdateInTheWritableFolderIsUsedAtOnce) {
    writeImage(shipped_ + "ui/icon.png", 4, 4);
    Sprite* before = Sprite::create("ui/icon.png");
    ASSERT_NE(before, nullptr);
    EXPECT_EQ(before->getContentSize(), Size(4, 4));

    RgbaImage bigger{6, 3, std::vector<uint8_t>(6 * 3 * 4, 90)};
    // The image is encoded outside both search paths and then copied in with writeDurably, so it
    // is the file layer that puts it in place and can drop its remembered answer for ui/icon.png.
    ASSERT_TRUE(writePngFile(dir_.file("icon.tmp"), bigger));
    fs::create_directories(update_ + "ui");
    ASSERT_TRUE(
        files().writeDurably(update_ + "ui/icon.png", files().readText(dir_.file("icon.tmp"))));

    // The same name must now lead to the copy in update_, although the shipped image was loaded
    // under it a moment ago. The sizes, 4 by 4 against 6 by 3, tell which file was used.
    Sprite* after = Sprite::create("ui/icon.png");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->getContentSize(), Size(6, 3));
    EXPECT_EQ(before->getContentSize(), Size(4, 4)) << "sprites made before keep their image";
    // Known again after one look-up: the next ones are free.
    EXPECT_EQ(lookupsDuring([] { EXPECT_NE(Sprite::create("ui/icon.png"), nullptr); }), 0u);
}

TEST_F(FileLookupTest, ParticleFilesAreParsedOnceUntilThePurge) {
    writeText(shipped_ + "fx/smoke.plist", particles(7));
    ParticleEmitter* first = ParticleEmitter::create("fx/smoke.plist");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getConfig().maxParticles, 7);
    EXPECT_EQ(ParticleCache::instance().size(), 1u);
    EXPECT_EQ(lookupsDuring([] {
                  for (int i = 0; i < 10; ++i) {
                      ParticleEmitter* again = ParticleEmitter::create("fx/smoke.plist");
                      ASSERT_NE(again, nullptr);
                      EXPECT_EQ(again->getConfig().maxParticles, 7);
                  }
              }),
              0u);

    // Emitters of one file draw the same sequence, the one the file's seed gives.
    ParticleEmitter* a = ParticleEmitter::create("fx/smoke.plist");
    ParticleEmitter* b = ParticleEmitter::create("fx/smoke.plist");
    // Built from the configuration alone, without naming the file. Matching the other two shows
    // that the seed travels in the configuration.
    ParticleEmitter* seeded = ParticleEmitter::createWithConfig(a->getConfig());
    for (ParticleEmitter* e : {a, b, seeded}) scene()->addChild(e);
    frames().runFrames(10);
    // Guards the comparisons below, which would pass without comparing anything if no particle had
    // been emitted.
    ASSERT_GE(a->getParticles().size(), 3u);
    for (ParticleEmitter* other : {b, seeded}) {
        ASSERT_EQ(other->getParticles().size(), a->getParticles().size());
        for (std::size_t i = 0; i < a->getParticles().size(); ++i) {
            EXPECT_EQ(other->getParticles()[i].lifetime, a->getParticles()[i].lifetime) << i;
            EXPECT_EQ(other->getParticles()[i].velocity, a->getParticles()[i].velocity) << i;
        }
    }
    // A generator that returned one fixed value would satisfy the comparisons above, so two
    // particles of the same emitter must differ.
    EXPECT_NE(a->getParticles()[0].lifetime, a->getParticles()[1].lifetime)
        << "the variance is drawn";

    // A missing file is remembered too, and logged once.
    EXPECT_EQ(ParticleEmitter::create("fx/none.plist")->getConfig().maxParticles, 0);
    EXPECT_EQ(lookupsDuring([] { ParticleEmitter::create("fx/none.plist"); }), 0u);
    // Counts over the whole test, so the two create calls for the missing file must share one log
    // line.
    int mentions = 0;
    for (const std::string& line : lines_)
        mentions += line.find("fx/none.plist") != std::string::npos ? 1 : 0;
    EXPECT_EQ(mentions, 1);

    // Rewritten in place: the parsed copy serves until the caches are purged.
    writeText(shipped_ + "fx/smoke.plist", particles(9));
    EXPECT_EQ(ParticleEmitter::create("fx/smoke.plist")->getConfig().maxParticles, 7);
    // The emitters in the scene were made from this file and are still there, yet the cache must
    // come out empty: a living emitter does not keep the parsed entry.
    purgeUnusedCaches();
    EXPECT_EQ(ParticleCache::instance().size(), 0u);
    EXPECT_EQ(ParticleEmitter::create("fx/smoke.plist")->getConfig().maxParticles, 9);
}

}  // namespace
