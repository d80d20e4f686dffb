#pragma once
// The currency bar at the top of the menu screens: the player's gold and gems, counted up with
// a rising "+" label when they grow and set at once when they drop; "+" buttons that open the
// store on its gold or gem page; and a floating hint whenever integral points are added.
// One exists for the whole run, kept in the navigator's common UI slot.

#include "ui/BaseUI.h"

namespace engine::ui {
class Button;
class BitmapText;
}  // namespace engine::ui

class NotificationLayer : public BaseUI {
  public:
    static NotificationLayer* create() { return engine::makeAutoreleased<NotificationLayer>(); }
    bool init() override;

    // Shows the profile's gold and gems as they are, remembered as the shown totals.
    void loadData();
    // Catch the labels up with the profile after a change.
    void initGoldData();
    void initGemData();
    void showAddIntegralHint(int n);
    // Touch handler of both "+" buttons (tag 3 gold, tag 4 gems).
    void ClickIconButton(engine::Ref* sender, engine::ui::TouchEventType type);

    static constexpr int kGoldButtonTag = 3;
    static constexpr int kGemButtonTag = 4;
    // Count-ups are at most this many ticks of this many seconds.
    static constexpr int kCountUpTicks = 20;
    static constexpr float kCountUpTick = 0.05f;

    engine::Node* getGoldPanel() const { return goldPanel_; }
    engine::Node* getGemPanel() const { return gemPanel_; }
    engine::ui::Widget* getGoldAddButton() const { return goldAddButton_; }
    engine::ui::Widget* getGemAddButton() const { return gemAddButton_; }
    int getGoldShownTotal() const { return goldShownTotal_; }
    int getGemShownTotal() const { return gemShownTotal_; }

  protected:
    NotificationLayer() = default;
    ~NotificationLayer() override;
    ENGINE_CREATABLE;

  private:
    // One currency's side of the bar: what differs between gold and gems, and its fields.
    struct Counter {
        engine::Node* panel;
        const char* numberName;
        const char* plusName;
        int actionTag;
        bool reusePlusLabel;  // gems reuse a "+" label still rising, gold stacks a new one
        int* start;
        int* shownTotal;
        int* step;
    };
    Counter goldCounter();
    Counter gemCounter();
    void countUp(const Counter& counter, int total);
    void showPlusLabel(const Counter& counter, int gain);
    static void setNumber(engine::Node* panel, const char* name, int value);
    static int readNumber(engine::Node* panel, const char* name);
    void subscribe();

    engine::Node* goldPanel_ = nullptr;
    engine::Node* gemPanel_ = nullptr;
    engine::ui::Widget* goldAddButton_ = nullptr;
    engine::ui::Widget* gemAddButton_ = nullptr;
    int goldCountUpStart_ = 0;
    int goldShownTotal_ = 0;
    int goldCountUpStep_ = 0;
    int gemCountUpStart_ = 0;
    int gemShownTotal_ = 0;
    int gemCountUpStep_ = 0;
};
