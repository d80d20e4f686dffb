#pragma once
// The level map: one page per area with a card per level, three star boxes and a progress
// bar, the normal/hard switch, two bars of gift-offer icons, the time-limited gifts on level
// cards and the tutorial's card presses. Choosing a card opens the pre-battle hero screen.

#include <map>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"
#include "ui/BaseUI.h"

namespace engine {
class Scene;
class Timeline;
namespace ui {
class Text;
}
}  // namespace engine

class MapSelect : public BaseUI {
  public:
    enum PageTurningType { RIGHT = 0, LEFT = 1 };
    // The pop-up layer's tag while the map is shown.
    static constexpr int kTag = 4;
    // The tag of the star-box timeline on each "starBox_" + k.
    static constexpr int kStarBoxActionTag = 42;
    // Areas a map can hold.
    static constexpr int kAreaCount = 6;

    // The difficulty shown: 0 normal, 1 hard; 2 until the first map is built (read as normal).
    // Kept between visits.
    static int mode;
    // The area shown; 0 until chosen. Kept between visits; the victory window sets it.
    static int areaId;
    // The difficulty `mode` stands for.
    static int difficulty() { return mode == 1 ? 1 : 0; }

    static engine::Scene* createScene();
    static MapSelect* create();
    bool init() override;
    void onEnter() override;
    void update(float dt) override;

    // The area of the next level to play in difficulty d; the last ordinary level's area once
    // every level has a star record; 0 without ordinary levels.
    static int getAreaId(int d);
    // Every ordinary level of the shown area has a star in d (true for an empty area).
    static bool isPassArea(int d);
    // The level after `levelId`: the first of the following area after an area's last level,
    // 0 after the last level (or for an id that is no ordinary level).
    static int genNextMapId(int levelId);
    // Opens the pre-battle screen for the level after the one just won; the map when there is
    // no such level.
    static void toNextMap();

    void getMapDatas();
    // The ordinary level ids of area a; empty outside 1 … kAreaCount.
    std::vector<int> getMapDatasByAreaId(int a) const;

    void setMode();
    void updatePage();
    void PageTurning(PageTurningType type);
    void loadData();
    void loadMapNode(int d);
    void initIcons();
    void refreshAllIcons();
    void refreshUpIcons();
    void refreshDownIcons();
    // The new-offer dots of the top icons.
    void refreshBadges();

    void ClickButtonResponse(engine::Node* button) override;
    void ClickMapIcon(engine::Ref* sender, engine::ui::TouchEventType type);
    void ClickBox(engine::Ref* sender, engine::ui::TouchEventType type);
    void onTouchTimeLimitPassGift(engine::Ref* sender, engine::ui::TouchEventType type,
                                  int levelId);
    void showBoxAwardInfo(engine::Node* box);

    bool isLaunching() const { return launching; }
    const std::map<int, engine::RefPtr<engine::ui::Text>>& getCountdowns() const {
        return countdowns;
    }
    // The card shown in slot k (1-based), or null.
    engine::Node* getCard(int k) const;
    // The transparent layer of the box information, while shown.
    engine::Node* getBoxInfoLayer() const;

  protected:
    MapSelect();
    ~MapSelect() override;
    ENGINE_CREATABLE;

  private:
    // Stars collected and the maximum over the shown area's levels in `mode`.
    void areaStars(int& collected, int& maximum) const;
    void addTimeLimitGift(engine::Node* card, int levelId, int stars);
    void wireCardTouch(engine::Node* card, int levelId);
    engine::Node* makeTopIcon(int type);
    engine::Node* makeBottomIcon(int type);

    std::vector<std::vector<int>> areas;
    bool launching = false;
    std::map<int, engine::RefPtr<engine::ui::Text>> countdowns;
    std::vector<engine::RefPtr<engine::Node>> topIcons;
    std::vector<engine::RefPtr<engine::Node>> bottomIcons;
    engine::RefPtr<engine::Timeline> screenTimeline_;
};
