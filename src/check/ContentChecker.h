#pragma once
// Checks a content folder: every data table loads, every cross-reference between records
// resolves, the ids and counts the game relies on are there, and every layout, picture and
// sound the data names exists under the name the game builds for it.
//
// Problems are reported one per line as "file: record id: problem".

#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "data/Sys.h"
#include "engine/layout/LayoutData.h"

class ContentChecker {
  public:
    enum Result { OK = 0, PROBLEMS = 1, UNREADABLE = 2 };

    explicit ContentChecker(std::string root);

    // Runs every check; the problems are kept and can be printed.
    Result run();
    const std::vector<std::string>& problems() const { return problems_; }

    // A node a screen's code looks up by name, the kinds it casts it to (empty: any) and, for a
    // nested look-up, the node it is found inside ("" from the root).
    struct LayoutNeed {
        std::string name;
        std::vector<engine::LayoutNodeKind> kinds = {};
        std::string inside = "";
        // The tutorial frames the node, so it needs a tag other than 0.
        bool tagged = false;
    };

  private:
    struct Context;
    void checkDataFiles(Context& c);
    void checkCombat(Context& c);
    void checkLevels(Context& c);
    void checkProgression(Context& c);
    void checkRewards(Context& c);
    void checkAssets(Context& c);
    void checkPreloadAndTexts(Context& c);
    void checkBodyRanges(Context& c);
    void checkBossEscort(const Sys::Map& map);
    // The battle screen's own content: HUD layout nodes, animations, pick-up effects,
    // particles, landscape, overlay picture and sounds (ContentCheckerBattle.cpp).
    void checkBattleScreen(const Sys& sys);

    // Result windows, story dialogue and menu effects: layouts and their nodes, timelines,
    // shader files, award icons and sounds (ContentCheckerWindows.cpp).
    void checkWindows();

    // Hero carousel and currency bar: their layouts and nodes, portraits, fonts, texts and
    // sounds (ContentCheckerCarousel.cpp).
    void checkCarouselContent();

    // Hero screen and the preparation and purchase windows: layouts, pages, nodes and tags,
    // pictures, records and texts (ContentCheckerHero.cpp).
    void checkHeroContent(const Sys& sys);

    // Tutorial and settings windows: their layouts and nodes, the guide's pictures and fonts,
    // the about file, and the step table's targets in the screens' layouts
    // (ContentCheckerTutorial.cpp).
    void checkTutorialContent();
    // The main hub: its layout and nodes, the top icons, its animations and sounds
    // (ContentCheckerHub.cpp).
    void checkHub();

    // The level map: its layouts and nodes, card slots, star-box ranges, bottom gift icons and
    // the level counts of the areas (ContentCheckerMap.cpp).
    void checkMapScreen(Context& c, const Sys& s);

    // Daily-activity, gift, flash-sale, time-limited reward and store windows: their layouts
    // and nodes, timelines, pictures, texts and sounds (ContentCheckerGifts.cpp).
    void checkGiftContent();

    // Artifact and badge screens: their layouts, nodes and timelines, the EP counter, the
    // badge animations and dictionary, the tutorial targets, the artifact and badge tables'
    // coverage, pictures, texts and sounds (ContentCheckerArmory.cpp).
    void checkArmoryContent(const Sys& sys);

    // Battle actors: bodies, halos, explosions, hit effects and their sounds
    // (ContentCheckerActors.cpp).
    void checkActorContent(Context& c, const Sys& s);
    void checkActorBodies(Context& c, const Sys& s);
    void checkMonsterExtras(Context& c, const Sys& s);
    void checkHitEffects(Context& c, const Sys& s);
    // Whether a body's root has a sprite child (directly or as the root of a nested file).
    bool hasSpriteChild(Context& c, const std::string& path, const engine::LayoutFileData& data);
    // What to do with a need whose "inside" node is itself missing.
    enum class MissingScope {
        Skip,    // it is listed as a need of its own and reported there
        Report,  // reported on the nested need as "node is missing (no <inside>)"
    };
    // The checks each screen runs on the layouts its code builds (ContentCheckerParts.cpp).
    // The layout at `path` below the root, parsed; reported ("missing layout", "layout cannot
    // be parsed") and null when it is not there or not a layout.
    std::shared_ptr<const engine::LayoutFileData> loadScreenLayout(const std::string& path);
    // The same, silently: null when missing or unparsable.
    std::shared_ptr<const engine::LayoutFileData> parsedLayout(const std::string& path) const;
    // The layout's timeline is played, so it must have frames.
    void requireFrames(const std::string& path, const engine::LayoutFileData& data);
    // Each named range is on the timeline and spans frames; `problem` is the reported text.
    void requireNamedRanges(const std::string& path, const engine::LayoutFileData& data,
                            const std::vector<const char*>& ranges, const std::string& problem);
    // Each need is found (depth-first, as the game finds its widgets), of an accepted kind and
    // tagged when it must be.
    void requireNodes(const std::string& path, const engine::LayoutFileData& data,
                      const std::vector<LayoutNeed>& needs,
                      MissingScope missingScope = MissingScope::Skip);
    // Each file below the root, reported as "[<kind> ]<path> is missing".
    void requireFiles(const std::string& file, const std::string& record,
                      const std::vector<std::string>& paths, const std::string& kind = "");
    // Each sound "sound/<name>.ogg", reported as "sound sound/<name>.ogg is missing".
    void requireSounds(const std::string& file, const std::vector<std::string>& names);
    // Each key in the plist table `table` below the root, reported as
    // "text is missing (<reason>)".
    void requireTexts(const std::string& table, const std::vector<std::string>& keys,
                      const std::string& reason);

    // The parsed layout at `path` below the root; a missing or unparsable one is reported (null).
    const engine::LayoutFileData* requireLayout(Context& c, const std::string& file, int record,
                                                const std::string& path);

    // Parsed layouts by the path below the root they were found at; null when unparsable.
    using LayoutFiles = std::map<std::string, std::shared_ptr<const engine::LayoutFileData>>;
    // Every layout file below the root, named by a table or not: too deep, unparsable,
    // including a missing file or itself, or nesting files deeper than the loader builds
    // (ContentLayoutCheck.cpp).
    void checkLayoutFiles(LayoutFiles& layouts);
    std::vector<std::string> layoutFilesBelowRoot() const;
    // The path below the root of a file a layout nests: beside the including file first,
    // then through the search paths ("" when nowhere).
    std::string resolveNested(const std::string& name, const std::string& including) const;

    void report(const std::string& file, const std::string& record, const std::string& problem);
    void report(const std::string& file, int record, const std::string& problem);
    bool fileExists(const std::string& relative) const;
    // A name without a folder is found below the root or any search path.
    bool foundThroughSearchPaths(const std::string& name) const;
    void requireFile(const std::string& file, int record, const std::string& kind,
                     const std::string& path);
    void requireIcon(const std::string& file, int record, int awardKind);
    void requireSearched(const std::string& file, int record, const std::string& kind,
                         const std::string& name);

    // The path below the root at which a name is found ("" when nowhere).
    std::string resolve(const std::string& name) const;
    const engine::LayoutFileData* layoutAt(Context& c, const std::string& found);
    void requireRanges(Context& c, const std::string& file, int record, const std::string& layout,
                       const std::set<std::string>& ranges);

    std::string root_;
    std::vector<std::string> problems_;
};

// The program's "--check-content [DIR]" option: prints the problems to `out` and returns the
// exit status (0 none, 1 any, 2 the folder cannot be read).
int runContentCheck(const std::string& root, std::ostream& out);
