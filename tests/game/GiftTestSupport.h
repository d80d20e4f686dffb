#pragma once
// For the daily-activity, gift and store window tests: data tables replaced for one test,
// the grants windows have queued on the host channel, and widget state by node name.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "bridge/Channel.h"
#include "data/Sys.h"
#include "data/SysLoader.h"
#include "engine/base/Value.h"
#include "engine/ui/Widget.h"
#include "support/SingletonSwap.h"
#include "ui/BaseUI.h"
#include "ui/GiftWinParts.h"

namespace gifttest {

// Reloads the tables with `file` read as `rows` and the others as shipped.
inline void replaceTable(const std::string& file, const engine::ValueList& rows) {
    bwtest::installSingleton<Sys>(Sys::load(
        [file, rows](const std::string& name) { return name == file ? rows : loadSysFile(name); }));
}

// The (type, data) of every message queued on the channel; the queue is left as it was.
inline std::vector<std::pair<int, long long>> queuedMessages() {
    std::vector<ChannelData> all;
    while (ChannelData* m = Channel::recv()) {
        all.push_back(*m);
        delete m;
    }
    std::vector<std::pair<int, long long>> out;
    for (const ChannelData& m : all) {
        out.emplace_back(m.type, static_cast<long long>(m.data));
        Channel::send(m.type, m.data, m.text, m.extra);
    }
    return out;
}

// The data of every queued message of `type`.
inline std::vector<long long> queued(int type) {
    std::vector<long long> out;
    for (const auto& [t, data] : queuedMessages())
        if (t == type) out.push_back(data);
    return out;
}

inline engine::Node* nodeIn(BaseUI* win, const std::string& parent, const std::string& name) {
    engine::Node* p = win ? win->getNodeByName(parent.c_str()) : nullptr;
    return p ? BaseUI::seekNodeByName(p, name) : nullptr;
}

inline bool visibleIn(BaseUI* win, const std::string& parent, const std::string& name) {
    engine::Node* n = nodeIn(win, parent, name);
    return n && n->isVisible();
}

inline bool touchable(BaseUI* win, const char* name) {
    auto* w = dynamic_cast<engine::ui::Widget*>(win ? win->getNodeByName(name) : nullptr);
    return w && w->isTouchEnabled();
}

inline std::string textIn(BaseUI* win, const char* name) {
    return giftwin::textOf(win ? win->getNodeByName(name) : nullptr);
}

}  // namespace gifttest
