// The content checker on the battle screen's own content: each planted fault in the HUD
// layout, the animations, the pick-up effects, the particle trails, the landscape and the
// battle's sounds is reported on a line naming the file, the node or record and the problem.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "data/ContentChecker.h"
#include "data/DataFixture.h"
#include "engine/base/Log.h"

namespace {

namespace fs = std::filesystem;

// The built content seen through links: folders on the way to a file that a case changes
// become real folders of links, so single files can be removed or rewritten without touching
// the build.
class MirroredContent {
  public:
    MirroredContent() { linkEntries(BW_CONTENT_DIR, dir_.path()); }

    void remove(const std::string& rel) {
        own(rel);
        fs::remove(dir_.path() / rel);
    }

    // Rewrites a file's text through `change`.
    void edit(const std::string& rel, const std::function<void(std::string&)>& change) {
        own(rel);
        const fs::path path = dir_.path() / rel;
        std::ifstream in(path);
        std::ostringstream text;
        text << in.rdbuf();
        in.close();
        std::string body = text.str();
        ASSERT_FALSE(body.empty()) << rel;
        change(body);
        fs::remove(path);
        std::ofstream(path) << body;
    }

    std::vector<std::string> check(int& status) const {
        std::ostringstream out;
        // The layout parser's own complaints about planted faults are expected.
        engine::setLogToStderr(false);
        status = runContentCheck(dir_.str(), out);
        engine::setLogToStderr(true);
        std::vector<std::string> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

  private:
    static void linkEntries(const fs::path& from, const fs::path& to) {
        for (const auto& entry : fs::directory_iterator(from))
            fs::create_symlink(entry.path(), to / entry.path().filename());
    }

    void own(const std::string& rel) {
        fs::path source = BW_CONTENT_DIR, mirror = dir_.path();
        for (const fs::path& part : fs::path(rel).parent_path()) {
            source /= part;
            mirror /= part;
            if (!fs::is_symlink(mirror)) continue;
            fs::remove(mirror);
            fs::create_directory(mirror);
            linkEntries(source, mirror);
        }
    }

    datatest::ScratchDir dir_;
};

// Replaces the first `"name": "from"` with `"name": "to"`.
std::function<void(std::string&)> rename(const std::string& from, const std::string& to) {
    return [from, to](std::string& text) {
        const std::string key = "\"name\": \"" + from + "\"";
        const auto at = text.find(key);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, key.size(), "\"name\": \"" + to + "\"");
    };
}

std::function<void(std::string&)> replaceAll(const std::string& from, const std::string& to) {
    return [from, to](std::string& text) {
        ASSERT_NE(text.find(from), std::string::npos) << from;
        text = std::regex_replace(text, std::regex(from), to);
    };
}

TEST(ContentCheckerBattle, TheMirroredBuiltContentPasses) {
    MirroredContent copy;
    int status = -1;
    EXPECT_EQ(copy.check(status), std::vector<std::string>{});
    EXPECT_EQ(status, 0);
}

TEST(ContentCheckerBattle, EachPlantedFaultIsReportedOnItsOwnLine) {
    struct Case {
        std::function<void(MirroredContent&)> plant;
        std::string expectedLine;
    };
    const std::string hud = "blazewingUI/fightUIScene.csb";
    const Case cases[] = {
        {[&](auto& c) { c.remove(hud); }, "blazewingUI/fightUIScene.csb: -: missing layout"},
        {[&](auto& c) { c.edit(hud, [](std::string& t) { t = "{ not json"; }); },
         "blazewingUI/fightUIScene.csb: -: layout cannot be parsed"},
        {[&](auto& c) { c.edit(hud, rename("skill2_btn", "skill_2")); },
         "fightUIScene.csb: Com_operatieBtn/skill2_btn: node is missing"},
        {[&](auto& c) { c.edit(hud, rename("stop_btn", "pause")); },
         "fightUIScene.csb: stop_btn: node is missing"},
        {[&](auto& c) { c.edit(hud, rename("titleBase", "base")); },
         "fightUIScene.csb: Com_heroHpTitle/titleBase: node is missing"},
        {[&](auto& c) { c.edit(hud, rename("rect_3", "rect_4")); },
         "fightUIScene.csb: Com_operatieBtn/skill1_btn/rect_3: node is missing"},
        {[&](auto& c) {
             c.edit(hud, replaceAll("\"kind\": \"loadingBar\"", "\"kind\": \"node\""));
         },
         "fightUIScene.csb: Com_operatieBtn/bigSkill_btn/maskTitle: is a plain node, not a loading "
         "bar"},
        {[&](auto& c) { c.edit(hud, replaceAll("\"kind\": \"text\"", "\"kind\": \"label\"")); },
         "fightUIScene.csb: Com_operatieBtn/bigSkill_btn/txt_cnt: is a plain node, not a text"},
        {[](auto& c) { c.remove("blazewingUI/Ani_HeroSkill_4.csb"); },
         "blazewingUI/Ani_HeroSkill_4.csb: -: missing layout"},
        {[](auto& c) {
             c.edit("blazewingUI/Ani_warning.csb", [](std::string& t) {
                 t = R"({"root": {"kind": "node", "name": "Ani_warning"}})";
             });
         },
         "blazewingUI/Ani_warning.csb: -: animation has no frames"},
        {[](auto& c) { c.edit("res/daoju/daoju_3_hong.csb", replaceAll("\"attack\"", "\"hit\"")); },
         "res/daoju/daoju_3_hong.csb: -: no frame event attack where it plays"},
        {[](auto& c) { c.edit("res/daoju/daoju_2_qianghua.csb", rename("root", "loop")); },
         "res/daoju/daoju_2_qianghua.csb: -: layout has no range root"},
        {[](auto& c) { c.remove("res/daoju/daoju_lizi/dju_lan.plist"); },
         "res/daoju/daoju_lizi/dju_lan.plist: -: missing particle file"},
        {[](auto& c) { c.edit("scene/yh.csb", rename("3", "three")); },
         "scene/yh.csb: 3: layer node is missing"},
        {[](auto& c) { c.remove("res/bgs/zezao_2.png"); },
         "battle: -: image res/bgs/zezao_2.png is missing"},
        {[](auto& c) { c.remove("sound/flyOut.ogg"); },
         "battle: -: sound sound/flyOut.ogg is missing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expectedLine);
        MirroredContent copy;
        c.plant(copy);
        int status = -1;
        const std::vector<std::string> lines = copy.check(status);
        EXPECT_EQ(status, 1);
        EXPECT_NE(std::find(lines.begin(), lines.end(), c.expectedLine), lines.end())
            << testing::PrintToString(lines);
    }
}

}  // namespace
