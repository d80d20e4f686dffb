// The checks every screen's content check is made of: a layout is there and parses, its
// timeline has frames and the ranges its code plays, each node the code looks up exists with
// the kind it is cast to, and the pictures, sounds and texts the screen names exist.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "check/ContentChecker.h"
#include "engine/io/Files.h"
#include "engine/io/Plist.h"
#include "engine/layout/LayoutData.h"

namespace fs = std::filesystem;
using engine::LayoutNodeData;
using engine::LayoutNodeKind;

namespace {

// An empty list means that the kind does not matter, which is why it has to be tested before the
// loop.
bool accepts(const std::vector<LayoutNodeKind>& kinds, LayoutNodeKind kind) {
    if (kinds.empty()) return true;
    for (LayoutNodeKind k : kinds)
        if (k == kind) return true;
    return false;
}

}  // namespace

// Reports why a layout is unusable and returns null in that case, so callers need only skip it.
std::shared_ptr<const engine::LayoutFileData> ContentChecker::loadScreenLayout(
    const std::string& path) {
    std::string text;
    // fileExists gets the relative path, while the reader gets it joined to root_. The read is not
    // tried when the file is not there.
    if (!fileExists(path) ||
        !engine::Files::instance().readTextAt((fs::path(root_) / path).string(), text)) {
        report(path, "-", "missing layout");
        return nullptr;
    }
    auto data = engine::parseLayoutFile(text, path, 0);
    // A failed parse falls through to the return, so the caller gets null here too.
    if (!data) report(path, "-", "layout cannot be parsed");
    return data;
}

// Takes the same steps as loadScreenLayout but stays silent on failure, for a caller whose layout
// has been reported on already.
std::shared_ptr<const engine::LayoutFileData> ContentChecker::parsedLayout(
    const std::string& path) const {
    std::string text;
    if (!fileExists(path) ||
        !engine::Files::instance().readTextAt((fs::path(root_) / path).string(), text))
        return nullptr;
    return engine::parseLayoutFile(text, path, 0);
}

// The timeline is dereferenced directly, so data must carry one. An end frame of 1 is enough to
// pass.
void ContentChecker::requireFrames(const std::string& path, const engine::LayoutFileData& data) {
    if (data.timeline->endFrame <= 0) report(path, "-", "timeline has no frames");
}

void ContentChecker::requireNamedRanges(const std::string& path, const engine::LayoutFileData& data,
                                        const std::vector<const char*>& ranges,
                                        const std::string& problem) {
    for (const char* range : ranges) {
        bool found = false;
        // A range must end after it starts: 10 to 11 passes, 10 to 10 counts as missing. If a name
        // occurs twice, one usable range is enough.
        for (const engine::AnimationInfo& info : data.timeline->ranges)
            if (info.name == range && info.endFrame > info.startFrame) found = true;
        if (!found) report(path, range, problem);
    }
}

// Gives at most one report per need, because the tests are chained: a node of the wrong kind is
// not also reported for its tag.
void ContentChecker::requireNodes(const std::string& path, const engine::LayoutFileData& data,
                                  const std::vector<LayoutNeed>& needs, MissingScope missingScope) {
    for (const LayoutNeed& need : needs) {
        const LayoutNodeData* scope = &data.root;
        std::string where = need.name;
        if (!need.inside.empty()) {
            // The scope is itself found by name from the root. For txt_num inside proBase_2, the
            // report then names "proBase_2/txt_num".
            scope = data.root.findNamed(need.inside);
            where = need.inside + "/" + need.name;
            if (!scope) {
                // With another missingScope value the need is dropped without a word. Either way
                // the continue keeps the null scope from being used below.
                if (missingScope == MissingScope::Report)
                    report(path, where, "node is missing (no " + need.inside + ")");
                continue;
            }
        }
        // The order of the tests matters, as kind and tag can be read only from a node that was
        // found. A node without a tag is treated like one with tag 0.
        const LayoutNodeData* node = scope->findNamed(need.name);
        if (!node)
            report(path, where, "node is missing");
        else if (!accepts(need.kinds, node->kind))
            report(path, where, "node is of the wrong kind");
        else if (need.tagged && node->tag.value_or(0) == 0)
            report(path, where, "tutorial target needs a tag other than 0");
    }
}

void ContentChecker::requireFiles(const std::string& file, const std::string& record,
                                  const std::vector<std::string>& paths, const std::string& kind) {
    // The kind is optional: "picture" gives "picture a.png is missing", an empty one gives "a.png
    // is missing".
    const std::string prefix = kind.empty() ? std::string() : kind + " ";
    for (const std::string& path : paths)
        if (!fileExists(path)) report(file, record, prefix + path + " is missing");
}

// Callers pass bare names: "levelup" becomes sound/levelup.ogg.
void ContentChecker::requireSounds(const std::string& file, const std::vector<std::string>& names) {
    std::vector<std::string> paths;
    for (const std::string& name : names) paths.push_back("sound/" + name + ".ogg");
    requireFiles(file, "-", paths, "sound");
}

// If the table cannot be read, root is left as it was created and holds no map, so every key asked
// for is reported. The isMap test must stay ahead of asMap for that case.
void ContentChecker::requireTexts(const std::string& table, const std::vector<std::string>& keys,
                                  const std::string& reason) {
    std::string text;
    engine::Value root;
    if (engine::Files::instance().readTextAt((fs::path(root_) / table).string(), text))
        engine::plist::parse(text, root);
    for (const std::string& key : keys)
        if (!root.isMap() || root.asMap().find(key) == root.asMap().end())
            report(table, key, "text is missing (" + reason + ")");
}
