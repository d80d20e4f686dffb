// The content checker's pass over every layout file of the folder. Nothing here recurses on
// what a file holds: the depth is counted by a flat scan before parsing, node trees and the
// graph of nested files are walked with explicit stacks.

#include <algorithm>
#include <filesystem>
#include <set>
#include <utility>
#include <vector>

#include "check/ContentChecker.h"
#include "engine/base/JsonDepth.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/layout/LayoutData.h"

namespace fs = std::filesystem;

namespace {

// Files nested deeper than this are left empty by the layout loader.
constexpr std::size_t kMaxFileNesting = 32;

bool readWhole(const fs::path& path, std::string& out) {
    return engine::Files::instance().readTextAt(path.string(), out);
}

// The names of the files a layout nests, in tree order.
std::vector<std::string> nestedNames(const engine::LayoutFileData& file) {
    std::vector<std::string> names;
    std::vector<const engine::LayoutNodeData*> pending{&file.root};
    while (!pending.empty()) {
        const engine::LayoutNodeData* node = pending.back();
        pending.pop_back();
        if (node->kind == engine::LayoutNodeKind::File)
            names.push_back(node->getString(engine::LayoutProp::File));
        for (auto it = node->children.rbegin(); it != node->children.rend(); ++it)
            pending.push_back(&*it);
    }
    return names;
}

std::string joined(const std::vector<std::string>& chain) {
    std::string out;
    for (const std::string& name : chain) out += (out.empty() ? "" : " -> ") + name;
    return out;
}

}  // namespace

std::vector<std::string> ContentChecker::layoutFilesBelowRoot() const {
    std::vector<std::string> found;
    std::set<fs::path> seen;  // real folders walked, so that linked folders are walked once
    std::vector<fs::path> pending{fs::path(root_)};
    std::error_code ec;
    while (!pending.empty()) {
        const fs::path folder = pending.back();
        pending.pop_back();
        const fs::path real = fs::canonical(folder, ec);
        if (ec || !seen.insert(real).second) continue;
        for (const auto& entry : fs::directory_iterator(folder, ec)) {
            std::error_code kindError;
            if (entry.is_directory(kindError))
                pending.push_back(entry.path());
            else if (entry.is_regular_file(kindError) && entry.path().extension() == ".csb")
                found.push_back(entry.path().lexically_relative(root_).generic_string());
        }
    }
    std::sort(found.begin(), found.end());
    return found;
}

std::string ContentChecker::resolveNested(const std::string& name,
                                          const std::string& including) const {
    const auto slash = including.find_last_of('/');
    if (slash != std::string::npos && !name.empty() && name[0] != '/') {
        std::string beside = including.substr(0, slash + 1) + name;
        if (fileExists(beside)) return beside;
    }
    return resolve(name);
}

void ContentChecker::checkLayoutFiles(LayoutFiles& layouts) {
    const std::string record = "-";  // a problem of the file, as the battle checks write it
    const std::vector<std::string> files = layoutFilesBelowRoot();
    // Nested files by the path of the including file.
    std::map<std::string, std::vector<std::string>> nests;
    for (const std::string& path : files) {
        std::string text;
        if (!readWhole(fs::path(root_) / path, text)) {
            report(path, record, "layout cannot be read");
            continue;
        }
        if (engine::jsonNestingDepth(text) > engine::kMaxJsonDepth) {
            report(
                path, record,
                "layout nested deeper than " + std::to_string(engine::kMaxJsonDepth) + " levels");
            layouts[path] = nullptr;
            continue;
        }
        // The parser says why it refuses a file in its last log line.
        std::string reason;
        const int sink = engine::addLogSink([&reason](const std::string& line) { reason = line; });
        std::shared_ptr<const engine::LayoutFileData> data = engine::parseLayoutFile(text, path, 0);
        engine::removeLogSink(sink);
        layouts[path] = data;
        if (!data) {
            report(path, record, "layout cannot be parsed (" + reason + ")");
            continue;
        }
        for (const std::string& name : nestedNames(*data)) {
            const std::string found = resolveNested(name, path);
            if (found.empty())
                report(path, record, "layout nests " + name + ", which is missing");
            else
                nests[path].push_back(found);
        }
    }

    // Walk the nesting graph from every file, depth first, with the chain on an explicit stack.
    for (const std::string& start : files) {
        if (!nests.count(start)) continue;
        struct Step {
            std::string file;
            std::size_t next = 0;  // index of the next nested file to visit
        };
        std::vector<Step> chain{{start}};
        std::map<std::string, std::size_t> deepestSeen;
        bool toldSelf = false, toldDepth = false;
        while (!chain.empty() && !(toldSelf && toldDepth)) {
            Step& top = chain.back();
            const auto it = nests.find(top.file);
            if (it == nests.end() || top.next >= it->second.size()) {
                chain.pop_back();
                continue;
            }
            const std::string nested = it->second[top.next++];
            std::vector<std::string> names;
            for (const Step& s : chain) names.push_back(s.file);
            names.push_back(nested);
            if (nested == start) {
                if (!toldSelf) report(start, record, "layout includes itself: " + joined(names));
                toldSelf = true;
                continue;
            }
            if (std::any_of(chain.begin(), chain.end(),
                            [&](const Step& s) { return s.file == nested; }))
                continue;  // a loop that does not pass through `start`; told from its own files
            if (chain.size() >= kMaxFileNesting) {
                if (!toldDepth)
                    report(start, record,
                           "layout nests files deeper than " + std::to_string(kMaxFileNesting) +
                               " levels: " + joined(names));
                toldDepth = true;
                continue;
            }
            // A file met again at no greater depth adds nothing new.
            auto seen = deepestSeen.find(nested);
            if (seen != deepestSeen.end() && seen->second >= chain.size()) continue;
            deepestSeen[nested] = chain.size();
            chain.push_back({nested});
        }
    }
}
