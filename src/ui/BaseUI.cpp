/*
 * Gives windows their common behaviour: loading a layout, finding its nodes by name, opening and
 * closing with a modal mask, and turning touches and the back key into overridable responses. A
 * window usually calls initWidget, then openPopWin and popWinAction, and wires its buttons once
 * the layout exists. From then on touches run through handleButton to ClickButtonResponse or
 * ClickBuyButtonResponse. Beside this sit helpers that need no window layout: fighting-force
 * ratings, floating tips, text lookup, sprite shaders and hero unlocking.
 */
#include "ui/BaseUI.h"

#include <map>

#include "common/Clock.h"
#include "common/ResCSB.h"
#include "common/RunningEvents.h"
#include "common/Saturate.h"
#include "common/WindowEvents.h"
#include "data/Sys.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/event/EventHub.h"
#include "engine/io/Files.h"
#include "engine/io/Plist.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/render/ShaderProgram.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Sprite.h"
#include "engine/sched/Actions.h"
#include "engine/ui/BitmapText.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "player/BattleBonus.h"
#include "player/UserData.h"
#include "sound/SoundMgr.h"
#include "ui/PublicPopWin.h"
#include "ui/SceneLoader.h"

// The window constructed last takes this slot.
BaseUI* BaseUI::_instance = nullptr;
// When the current press on a buy button began. It is shared by all windows, and goes back to 0
// after the release has been handled.
int BaseUI::clickButtonTime = 0;
int BaseUI::fighting = 0;

namespace {

constexpr engine::Color3B kPressedTint{191, 191, 191};

// Null when no runtime exists, so callers, the destructor among them, have to test the result.
engine::EventHub* hub() {
    engine::Runtime* runtime = engine::Runtime::peekInstance();
    return runtime ? runtime->getEventHub() : nullptr;
}

// Colours the node and its direct children only; deeper descendants are not set here.
void tintWithChildren(engine::Node* node, const engine::Color3B& color) {
    node->setColor(color);
    for (engine::Node* child : node->getChildren()) child->setColor(color);
}

}  // namespace

BaseUI::BaseUI() {
    _instance = this;
}

BaseUI::~BaseUI() {
    _instance = nullptr;
    // The hub may still hold the listeners for a dispatch in progress.
    if (modalListener_) {
        // The callback captures this, so it is emptied before the listener is removed. A listener
        // the hub still holds then cannot call into a destroyed window.
        modalListener_->onTouchBegan = nullptr;
        if (engine::EventHub* h = hub(); h && !modalListener_->isRemoved())
            h->removeListener(modalListener_.get());
    }
    if (keyListener_) {
        keyListener_->onKeyReleased = nullptr;
        if (engine::EventHub* h = hub(); h && !keyListener_->isRemoved())
            h->removeListener(keyListener_.get());
    }
}

BaseUI* BaseUI::getInstance() {
    if (!_instance) _instance = create();
    return _instance;
}

// Level 0 means the hero's own level, or 1 when the player does not own the hero. An unknown hero
// rates 0.
int BaseUI::calcFighting(int heroId, int level) {
    Sys* sys = Sys::getInstance();
    Sys::Hero* hero = sys->getHeroById(heroId);
    if (!hero) return 0;
    UserData* profile = UserData::getInstance();
    UserData::HeroData* owned = profile->getHeroById(heroId);
    if (level == 0) level = owned ? owned->level : 1;
    // Wide sums: a hero's stats at a high level plus every badge may pass the int range.
    const int64_t l1 = int64_t(level) - 1;
    // Level 1 gives the bare base value, as the step is multiplied by level - 1: base 100 with
    // step 10 is 140 at level 5.
    int64_t hp = hero->hpBase + hero->hpStep * l1;
    int64_t atk = hero->atkBase + hero->atkStep * l1;
    int64_t dfs = hero->dfsBase + hero->dfsStep * l1;
    int64_t cri = hero->rateCRI;
    int64_t b10 = 0, b11 = 0;
    // The lit nodes count for whichever hero is rated (they are the active hero's); the badge
    // groups are the rated hero's own.
    for (const auto& [type, value] : player::battleBonuses(*profile, *sys, heroId)) {
        // Types 6 to 9 raise the raw stats and so pass through the formula below, where attack is
        // multiplied by the critical rate. Types 10 and 11 are kept apart and added afterwards, as
        // 1 and 1000 points per unit.
        switch (type) {
            case 6:
                hp += value;
                break;
            case 7:
                atk += value;
                break;
            case 8:
                dfs += value;
                break;
            case 9:
                cri += value;
                break;
            case 10:
                b10 += value;
                break;
            case 11:
                b11 += value;
                break;
            default:
                break;
        }
    }
    // The critical rate is a percentage on top of attack. With hp 500, atk 100 and cri 20 this
    // gives 500 + 1500 * 1.2 = 2300, and a dfs of 30 then adds 300 for 2600. This part is computed
    // in float, the later terms in 64-bit integers, and the total is saturated again on return.
    int64_t force = saturateInt(static_cast<float>(hp) +
                                static_cast<float>(atk * 15) * (static_cast<float>(cri) / 100 + 1));
    force += 10 * dfs + 1000 * b11 + b10;
    // At most the first three skills count, so the order of the list matters. For a hero not
    // owned, each counts one step, as if at skill level 1.
    std::vector<Sys::Skill*> skills = sys->getSkillListByHeroId(heroId);
    for (std::size_t i = 0; i < skills.size() && i < 3; ++i) {
        force += owned ? int64_t(skills[i]->atkExtStep) * owned->getSkillLevel(skills[i]->id)
                       : skills[i]->atkExtStep;
    }
    // The artifact is the active hero's, whichever hero is being rated.
    UserData::HeroData* active = profile->getActiveHero();
    force += calcArtifactFighting(active ? active->artifactId : 0);
    return saturateInt(force);
}

int BaseUI::calcArtifactFighting(int artifactId) {
    Sys::Artifact* artifact = Sys::getInstance()->getArtifactById(artifactId);
    if (!artifact) return 0;
    const int level = UserData::getInstance()->getArtifactLevelById(artifactId);
    // Same attack formula as for a hero, then a tenth of it with the remainder dropped: atk 40
    // with rateCRI 50 gives 40 * 15 * 1.5 = 900, so 90.
    const int64_t atk = artifact->atkBase + artifact->atkStep * (int64_t(level) - 1);
    const int v = saturateInt(static_cast<float>(atk * 15) * (static_cast<float>(artifact->rateCRI) / 100 + 1));
    return v / 10;
}

int BaseUI::calcGameFighting(int mapId) {
    Sys::Map* map = Sys::getInstance()->getMapById(mapId);
    if (!map) return 0;
    // The yardstick is hero 1 at level 1, so enemyLevel 10 asks for 6 times that rating.
    // calcFighting also counts the profile's bonuses and active artifact, so the figure for one
    // map can change as the player progresses.
    return saturateInt(map->enemyLevel * 0.6 * calcFighting(1, 1));
}

// ---- layout and nodes ----------------------------------------------------------------------

void BaseUI::initWidget(const char* name, int z) {
    setCSBName(name);
    // When the layout cannot be created root_ stays null. The lookups by name then find nothing
    // and the setters do nothing, so a window survives a missing layout.
    root_ = engine::LayoutLoader::createNode(std::string(name) + ".csb");
    if (root_) addChild(root_, z);
}

void BaseUI::initWidget(const char* name, int z, int tag) {
    initWidget(name, z);
    if (root_) root_->setTag(tag);
}

// Resets the window position to its default as well. Since initWidget comes through here,
// setWinPos has to be called after initWidget and before popWinAction to have an effect.
void BaseUI::setCSBName(const std::string& name) {
    csbName_ = name;
    winX_ = 667;
    winY_ = 375;
}

void BaseUI::setWinPos(const engine::Vec2& pos) {
    winX_ = static_cast<int>(pos.x);
    winY_ = static_cast<int>(pos.y);
}

// Depth first, the node itself before its children, so among nodes of the same name the first one
// met in that order wins.
engine::Node* BaseUI::seekNodeByName(engine::Node* node, const std::string& name) {
    if (!node) return nullptr;
    if (node->getName() == name) return node;
    for (engine::Node* child : node->getChildren())
        if (engine::Node* found = seekNodeByName(child, name)) return found;
    return nullptr;
}

engine::Node* BaseUI::getNodeByName(const char* name) const {
    return seekNodeByName(root_, name);
}

void BaseUI::setTextValue(const char* name, const std::string& text) {
    // A missing node or one of another type is passed over silently. Bitmap font labels are a
    // separate type and need setTextBMFontValue.
    if (auto* t = dynamic_cast<engine::ui::Text*>(getNodeByName(name))) t->setString(text);
}

void BaseUI::setTextBMFontValue(const char* name, const std::string& text) {
    if (auto* t = dynamic_cast<engine::ui::BitmapText*>(getNodeByName(name))) t->setString(text);
}

std::string BaseUI::getValue(const char* name) const {
    auto* t = dynamic_cast<engine::ui::BitmapText*>(getNodeByName(name));
    return t ? t->getString() : std::string();
}

void BaseUI::setEnable(const char* name, bool enabled) {
    if (auto* w = dynamic_cast<engine::ui::Widget*>(getNodeByName(name))) {
        w->setTouchEnabled(enabled);
        w->setBright(enabled);
    }
}

void BaseUI::setVisible(const char* name, bool visible) {
    if (engine::Node* node = getNodeByName(name)) node->setVisible(visible);
}

// ---- opening and closing -------------------------------------------------------------------

void BaseUI::openPopWin() {
    // The mask lies at -1, behind a layout added at a higher z, and at alpha 200 of 255 darkens
    // what is below by about 78 percent.
    engine::ColorLayer* mask = engine::ColorLayer::create(engine::Color4B{0, 0, 0, 200});
    mask->setName("mask");
    addChild(mask, -1);
    // The modal listener is attached by an action a moment after opening, so it is not in place
    // during the call itself. The action runs on the mask, a child of this window.
    mask->runAction(
        engine::Sequence::create(engine::Wait::create(0.01f), engine::Call::create([this, mask] {
                                     // A second openPopWin adds another mask but keeps the first
                                     // listener.
                                     if (modalListener_) return;
                                     modalListener_.reset(engine::TouchOneByOneListener::create());
                                     // Together with TouchBegan returning true, this keeps a touch
                                     // from reaching listeners that come after this one.
                                     modalListener_->setSwallowTouches(true);
                                     modalListener_->onTouchBegan = [this](engine::Touch* touch) {
                                         return TouchBegan(touch);
                                     };
                                     if (engine::EventHub* h = hub())
                                         h->addListener(modalListener_.get(), mask);
                                 })));
}

void BaseUI::popWinAction() {
    if (!root_) return;
    // The anchor is centred so that the scaling grows from the middle. The window starts invisible
    // at half size, swells to 1.25 while fading in for 0.1 s, and settles at 1.0 in another 0.05
    // s. The open event is raised only after that, and not at all without a layout.
    root_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    root_->setScale(0.5f);
    root_->setPosition(engine::Vec2(static_cast<float>(winX_), static_cast<float>(winY_)));
    root_->runAction(
        engine::Sequence::create(engine::FadeOut::create(0),
                                 engine::Together::create(engine::ScaleTo::create(0.1f, 1.25f),
                                                          engine::FadeIn::create(0.1f)),
                                 engine::ScaleTo::create(0.05f, 1.0f),
                                 engine::Call::create([] { events::raise(events::kPopWinOpen); })));
}

void BaseUI::closePopWin(bool /*unused*/) {
    // Closing twice is harmless: the second call neither removes anything nor raises the event
    // again.
    if (closed_) return;
    closed_ = true;
    // Released with the frame's other autoreleased objects, after the caller has returned.
    retain();
    autorelease();
    // Removal may drop the parent's reference, the last ordinary one, which is why the
    // autoreleased reference is taken first; the object is still used below. The event comes last,
    // so handlers find openWins without this window.
    removeFromParent();
    PublicPopWin::openWins.eraseObject(this);
    events::raise(events::kPopWinClose);
}

// ---- buttons -------------------------------------------------------------------------------

std::string BaseUI::clickSoundFor(const std::string& buttonName) {
    if (buttonName == "close_btn") return "common_backbutton";
    if (buttonName == "combat_btn") return "start_fight";
    return "common_button";
}

// The sound and tint belong to the press, the response to the release. A canceled touch only
// restores the colour.
void BaseUI::handleButton(engine::Ref* sender, engine::ui::TouchEventType type, Wiring wiring) {
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (!widget) return;
    using T = engine::ui::TouchEventType;
    switch (type) {
        case T::Began:
            SoundMgr::playSound(clickSoundFor(widget->getName()), false);
            if (wiring == Wiring::Buy) clickButtonTime = static_cast<int>(getCurrentTime());
            tintWithChildren(widget, kPressedTint);
            break;
        case T::Moved: {
            // The touch is converted to the widget's own space, so the test against its content
            // size holds wherever the widget stands. Sliding off clears the tint and sliding back
            // sets it again; the edges count as inside.
            const engine::Vec2 p = widget->convertToNodeSpace(widget->getTouchMovePosition());
            const engine::Size& size = widget->getContentSize();
            const bool inside = p.x >= 0 && p.y >= 0 && p.x <= size.width && p.y <= size.height;
            tintWithChildren(widget, inside ? kPressedTint : engine::Color3B::white());
            break;
        }
        case T::Ended:
            // The colour is restored before the response runs, because the response may close the
            // window.
            tintWithChildren(widget, engine::Color3B::white());
            if (wiring == Wiring::Buy) {
                // A press stamped 12000 and released at 12350 is passed on as 350.
                const int duration = static_cast<int>(getCurrentTime()) - clickButtonTime;
                engine::log("clickButtonTime:%d", duration);
                ClickBuyButtonResponse(widget, duration);
                clickButtonTime = 0;
            } else {
                // Touch is switched off before the response, so a second tap cannot ask for the
                // scene again. Nothing here switches it back on.
                if (wiring == Wiring::LoadScene) widget->setTouchEnabled(false);
                ClickButtonResponse(widget);
            }
            break;
        case T::Canceled:
            tintWithChildren(widget, engine::Color3B::white());
            break;
    }
}

void BaseUI::onTouchButton(engine::Ref* widget, engine::ui::TouchEventType type) {
    handleButton(widget, type, Wiring::Button);
}

void BaseUI::onTouchLoadSceneBtn(engine::Ref* widget, engine::ui::TouchEventType type) {
    handleButton(widget, type, Wiring::LoadScene);
}

void BaseUI::onTouchBuyButton(engine::Ref* widget, engine::ui::TouchEventType type) {
    handleButton(widget, type, Wiring::Buy);
}

// False when the name is absent or is not a widget, so optional buttons can be wired without a
// check beforehand. The handler captures this, so the widget must not deliver touches after the
// window is gone.
bool BaseUI::wireButton(const char* name, Wiring wiring) {
    auto* widget = dynamic_cast<engine::ui::Widget*>(getNodeByName(name));
    if (!widget) return false;
    widget->addTouchEventListener(
        [this, wiring](engine::Ref* sender, engine::ui::TouchEventType type) {
            handleButton(sender, type, wiring);
        });
    return true;
}

void BaseUI::ClickButtonResponse(engine::Node* button) {
    if (button && button->getName() == "startGame_btn")
        SceneLoader::loadScene(MAP_SELECT, engine::Value());
}

void BaseUI::ClickBuyButtonResponse(engine::Node* button, int /*pressMillis*/) {
    // The qualified call goes to the base handling, not to a subclass's ClickButtonResponse. A
    // window with buy buttons has to override this method to react to them.
    BaseUI::ClickButtonResponse(button);
}

bool BaseUI::TouchBegan(engine::Touch* /*touch*/) {
    return true;
}

// ---- keyboard ------------------------------------------------------------------------------

void BaseUI::intiKeyBoardListner() {
    // One listener per window, however often this is called.
    if (keyListener_) return;
    keyListener_.reset(engine::KeyboardListener::create());
    keyListener_->onKeyReleased = [this](engine::KeyCode code) { onTouchEsc(code); };
    if (engine::EventHub* h = hub()) h->addListener(keyListener_.get(), this);
}

bool BaseUI::pressDefaultButton() {
    // Names are tried in the order given. A button that is missing or whose press() reports false
    // is passed over in favour of the next.
    for (const std::string& name : defaultButtons_)
        if (auto* button = dynamic_cast<engine::ui::Widget*>(getNodeByName(name.c_str())))
            if (button->press()) return true;
    return false;
}

void BaseUI::onTouchEsc(engine::KeyCode code) {
    if (code != engine::KeyCode::Back) return;
    // Each back key closes one window, the last in openWins. Only with none open does it lead to
    // the quit prompt, and the profile is saved before that, so the save does not depend on the
    // answer.
    if (!PublicPopWin::openWins.empty()) {
        PublicPopWin::openWins.back()->closePopWin(true);
        return;
    }
    UserData::getInstance()->saveData();
    PublicPopWin::showQuitGame();
}

// ---- shared effects ------------------------------------------------------------------------

void BaseUI::showTips(const std::string& text) {
    // The tip goes on the public layer rather than on this window, so it does not vanish when the
    // window closes. Without that layer no tip is shown.
    engine::Node* layer = PublicPopWin::Publiclayer;
    if (!layer) return;
    ResCSB* res = Res::createWithCSB("blazewingUI/Ani_fontTips.csb");
    if (!res) return;
    engine::Node* node = res->getNode();
    node->setPosition(engine::Vec2(667, 605));
    if (engine::Node* label = node->getChildByName("label"))
        if (auto* tips = dynamic_cast<engine::ui::Text*>(label->getChildByName("txt_tips")))
            tips->setString(text);
    layer->addChild(node, 100);
    res->playOnceThenRemove();
}

void BaseUI::showMaxLevelHint() {
    showTips(GBKToUTF8("hint_11"));
}

void BaseUI::showOpenWeapon() {
    showTips(GBKToUTF8("TiShiWeapon"));
}

void BaseUI::showStrengthenSuccess() {
    showTips(GBKToUTF8("strengthenSuccess"));
}

void BaseUI::showNeedUnlock() {
    showTips(GBKToUTF8("needUnlock"));
}

void BaseUI::showFightForce(const std::string& text, bool up) {
    engine::Node* layer = PublicPopWin::Publiclayer;
    if (!layer) return;
    engine::Node* node = engine::LayoutLoader::createNode("blazewingUI/PopFightForce.csb");
    if (!node) return;
    node->setPosition(engine::Vec2(667, 375));
    if (auto* label = dynamic_cast<engine::ui::BitmapText*>(seekNodeByName(node, "text")))
        label->setString(text);
    if (engine::Node* arrow = seekNodeByName(node, "arrow")) arrow->setVisible(up);
    layer->addChild(node, 100);
    // The popup holds for 0.55 s, then rises 55 units while fading for 0.5 s, and removes itself
    // after about 1.05 s. No caller has to clean it up.
    node->runAction(engine::Sequence::create(
        engine::Wait::create(0.55f),
        engine::Together::create(engine::MoveBy::create(0.5f, engine::Vec2(0, 55)),
                                 engine::FadeOut::create(0.5f)),
        engine::RemoveSelf::create()));
}

void BaseUI::showBuySuccess(std::function<void()> done) {
    ResCSB* res = Res::createWithCSB("blazewingUI/Ani_fontTips.csb");
    // The callback still runs when the animation cannot be loaded, so a caller that continues in
    // it is not left waiting.
    if (!res) {
        if (done) done();
        return;
    }
    engine::Node* node = res->getNode();
    node->setPosition(engine::Vec2(667, 605));
    addChild(node, 99);
    res->playOnce([node, done = std::move(done)] {
        // The reference keeps the node alive past its removal, until done has returned. Otherwise
        // the removal could destroy the node while its own animation callback is still running.
        engine::RefPtr<engine::Node> keep(node);
        node->removeFromParentAndCleanup(true);
        if (done) done();
    });
}

// Converts no encoding: it looks the key up in the text table and returns an empty string for an
// unknown one. A table stays cached for the whole run, so edits to the same file are not picked
// up.
std::string BaseUI::GBKToUTF8(const std::string& key) {
    // One table per file found, so a changed content folder is read afresh.
    static std::map<std::string, engine::ValueMap> tables;
    const std::string path = engine::Files::instance().fullPathFor("data/text.plist");
    auto it = tables.find(path);
    if (it == tables.end())
        it = tables.emplace(path, engine::plist::readMap("data/text.plist")).first;
    auto found = it->second.find(key);
    return found == it->second.end() ? std::string() : found->second.asString();
}

namespace {

// An image view draws through an inner sprite, and that is the one to receive the shader. Other
// node types give null and are left alone by setProgram.
engine::Sprite* spriteOf(engine::Node* node) {
    if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) return sprite;
    if (auto* image = dynamic_cast<engine::ui::ImageView*>(node)) return image->getRendererSprite();
    return nullptr;
}

void setProgram(engine::Node* node, const char* fragment) {
    engine::Sprite* sprite = spriteOf(node);
    if (!sprite) return;
    engine::ShaderProgram* program = engine::ShaderProgram::createWithFiles("shader.vsh", fragment);
    if (!program) return;
    // OpenGL applies attribute bindings at link time, so they must precede link(). Uniform
    // locations exist only after it, hence updateUniforms last.
    program->bindAttribLocation(engine::ShaderProgram::kAttributePosition, 0);
    program->bindAttribLocation(engine::ShaderProgram::kAttributeColor, 1);
    program->bindAttribLocation(engine::ShaderProgram::kAttributeTexCoord, 2);
    program->bindAttribLocation(engine::ShaderProgram::kUniformSampler, 9);
    program->link();
    program->updateUniforms();
    sprite->setShaderProgram(program);
}

}  // namespace

void BaseUI::graySprite(engine::Node* node) {
    setProgram(node, "gray.fsh");
}

// Installs another shader program; it does not put back the one the sprite had before graySprite.
void BaseUI::revertSprite(engine::Node* node) {
    setProgram(node, "revert.fsh");
}

// Any type without a case shows the gold icon, so a new award type needs an entry here to be told
// apart from gold.
std::string BaseUI::getAwardImgPath(int type) {
    switch (type) {
        case 2:
            return "blazewingUI/Common/gem.png";
        case 4:
            return "blazewingUI/Common/expStone.png";
        case 12:
            return "blazewingUI/RoleView/expBook_s.png";
        case 13:
            return "blazewingUI/RoleView/expBook_m.png";
        case 14:
            return "blazewingUI/RoleView/expBook_b.png";
        case 15:
            return "blazewingUI/BuyEp/ep_icon_1.png";
        case 16:
            return "blazewingUI/BuyEp/ep_icon_2.png";
        case 17:
            return "blazewingUI/BuyEp/ep_icon_3.png";
        case 18:
            return "blazewingUI/PopTurntable/TelephoneBill.png";
        case 21:
            return "blazewingUI/Common/xuanLinHe.png";
        case 23:
            return "blazewingUI/Common/chips_2.png";
        case 24:
            return "blazewingUI/Common/chips_1.png";
        case 25:
            return "blazewingUI/Common/chips_3.png";
        case 26:
            return "blazewingUI/Common/chips_4.png";
        case 27:
            return "blazewingUI/Common/chips_5.png";
        case 28:
            return "blazewingUI/PopBuyFightTools/pic_fightForceUp.png";
        case 29:
            return "blazewingUI/PopBuyFightTools/pic_fullSkill.png";
        default:
            return "blazewingUI/Common/gold.png";
    }
}

// Hero 2 is added at once without charge, while heroes 3, 4 and 5 only open a gift window, whose
// numbers 2, 1 and 3 do not follow the hero ids. Every other hero known to the tables costs 30000
// gold.
void BaseUI::unlockHero(int heroId) {
    UserData* user = UserData::getInstance();
    switch (heroId) {
        case 2:
            user->addHero(2, 1, 0, 0, 0);
            return;
        case 3:
            PublicPopWin::showGift(2, {}, {});
            return;
        case 4:
            PublicPopWin::showGift(1, {}, {});
            return;
        case 5:
            PublicPopWin::showGift(3, {}, {});
            return;
        default:
            break;
    }
    // No gold is taken for a hero the tables do not know.
    if (!Sys::getInstance()->getHeroById(heroId)) {
        engine::log("unlockHero: no hero %d", heroId);
        return;
    }
    // The hero is added only when subGold reports success; otherwise gift window 11 opens and the
    // profile gains no hero.
    if (user->subGold(30000))
        user->addHero(heroId, 1, 0, 0, 0);
    else
        PublicPopWin::showGift(11, {}, {});
}
