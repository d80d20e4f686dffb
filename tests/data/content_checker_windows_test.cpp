// The content checker on the result windows, the story dialogue and the menu effects: each
// planted fault is reported on a line naming the file, the node and the problem.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "data/MirroredContent.h"

namespace {

using datatest::expectEachFaultReported;
using datatest::MirroredContent;
using datatest::PlantedFault;
using datatest::rename;
using datatest::replaceAll;

TEST(ContentCheckerWindows, EachPlantedFaultIsReportedOnItsOwnLine) {
    // Each entry pairs a change to the copied content with the line it must lead to. The dash in a
    // line stands where a node would be named, when the problem concerns the whole file.
    const std::vector<PlantedFault> cases = {
        {[](auto& c) { c.remove("blazewingUI/PopRevive.csb"); },
         "blazewingUI/PopRevive.csb: -: missing layout"},
        {[](auto& c) {
             // The file stays in place with broken text, which must be told apart from the missing
             // layout of the case above.
             c.edit("blazewingUI/PopFail.csb", [](std::string& t) { t = "{ not json"; });
         },
         "blazewingUI/PopFail.csb: -: layout cannot be parsed"},
        {[](auto& c) { c.edit("blazewingUI/PopWin.csb", rename("btn_define", "btn_ok")); },
         "blazewingUI/PopWin.csb: btn_define: node is missing"},
        {[](auto& c) { c.edit("blazewingUI/PopLevelUp.csb", rename("txt_num", "txt_value")); },
         "blazewingUI/PopLevelUp.csb: proTitle_1/txt_num: node is missing"},
        {[](auto& c) {
             // The node keeps its name and changes its kind, so the search by name succeeds and
             // the check of the kind has to catch it.
             c.edit("blazewingUI/PopDrama.csb",
                    replaceAll("\"kind\": \"text\"", "\"kind\": \"bitmapText\""));
         },
         "blazewingUI/PopDrama.csb: txtDrama: node is of the wrong kind"},
        {[](auto& c) { c.remove("blazewingUI/win_star_2.csb"); },
         "blazewingUI/win_star_2.csb: -: missing layout"},
        {[](auto& c) {
             c.edit("blazewingUI/win_star_1.csb", [](std::string& t) {
                 // This is valid JSON with a root node, so it gets past the parser, and the lack
                 // of a timeline is left as the fault to report.
                 t = R"({"root": {"kind": "node", "name": "win_star_1"}})";
             });
         },
         "blazewingUI/win_star_1.csb: -: timeline has no frames"},
        {[](auto& c) { c.remove("gray.fsh"); }, "gray.fsh: -: shader file is missing"},
        {[](auto& c) { c.remove("blazewingUI/Common/chips_4.png"); },
         "windows: 26: award icon blazewingUI/Common/chips_4.png is missing"},
        {[](auto& c) { c.remove("sound/resurrection-loop.ogg"); },
         "windows: -: sound sound/resurrection-loop.ogg is missing"},
    };
    expectEachFaultReported(cases);
}

}  // namespace
