/*
 * Runs one of three screens, chosen in init(): a wait for content still arriving, the layout
 * preload of a level, or the start-up notice and title. The level and title paths fill the counts
 * and the layout queue, then pass a completion callback to loadRes(done). From there
 * progressTick() waits for the file reads, layoutStep() empties the queue and finishLoading()
 * makes the callback. The worker thread shares the preload list with the game thread under
 * PreloadFiles::lock and touches no node.
 */
#include "loading/Loading.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>
#include <utility>
#include <vector>

#include "common/Clock.h"
#include "common/ListenerRecorder.h"
#include "common/ResCSB.h"
#include "common/Saturate.h"
#include "common/SysDef.h"
#include "common/TakeUp.h"
#include "data/Sys.h"
#include "engine/app/Runtime.h"
#include "engine/base/JobRegistry.h"
#include "engine/base/Log.h"
#include "engine/base/Threads.h"
#include "engine/event/EventHub.h"
#include "engine/event/Touch.h"
#include "engine/io/ContentPacks.h"
#include "engine/io/Files.h"
#include "engine/io/Plist.h"
#include "engine/layout/LayoutLoader.h"
#include "engine/render/Texture.h"
#include "engine/scene/Label.h"
#include "engine/scene/RadialProgress.h"
#include "engine/scene/Sprite.h"
#include "engine/sched/Actions.h"
#include "engine/ui/Button.h"
#include "loading/Autoplay.h"
#include "loading/PreloadFiles.h"
#include "player/UserData.h"
#include "sound/SoundMgr.h"
#include "ui/SceneLoader.h"

// Hint picture 1 is used until setIPInfo() gives another number.
std::atomic<int> Loading::_showIPInfo{1};

namespace {

const char* const kAboutFile = "about/about.plist";
// The title's tap leads to the tutorial level at exactly this guide count; other counts lead to
// the main screen.
constexpr int kNewPlayerGuideCnt = 1010;
// Written to the profile when the guide is skipped. It differs from the new player's count, so the
// tap then goes to the main screen.
constexpr int kFinishedGuideCnt = 9999;
constexpr int kTrialHeroOfTheTutorial = 5;

// One text of the notice page: its key in the about file and the middle of its left edge, in the
// background picture's coordinates.
struct NoticeLine {
    const char* key;
    float x, y;
};
const NoticeLine kNoticeLines[] = {{"game_text_1", 208, 122}, {"game_text_2", 665, 122},
                                   {"game_text_3", 208, 73},  {"game_text_4", 655, 73},
                                   {"game_text_5", 388, 25}};

// The loading screen and the battle are both given this form, so a changed key affects both.
engine::Value levelParam(int id, int difficulty) {
    return engine::ValueMap{{"id", id}, {"difficulty", difficulty}};
}

// The character after the prefix must be a dot or an underscore. So "model_hero_1" accepts
// "model_hero_1.csb" and "model_hero_1_a.csb" but not "model_hero_10.csb", which belongs to
// another model.
bool hasModelPrefix(const std::string& name, const std::string& prefix) {
    return name.rfind(prefix + ".", 0) == 0 || name.rfind(prefix + "_", 0) == 0;
}

// Colours the node and its direct children, one level deep, which takes in the title picture
// placed on the gift button.
void tint(engine::Node* node, const engine::Color3B& color) {
    node->setColor(color);
    for (engine::Node* child : node->getChildren()) child->setColor(color);
}

// Reads each pre-resolved file in full and drops the data; the list shrinks as it goes.
void readPreloadFiles(std::vector<std::string> paths) {
    // Runs in step with the front of the list: `paths` was made in list order, and each round
    // takes one name and moves one index on. Another taker at the front would break the pairing.
    std::size_t next = 0;
    for (;;) {
        std::string name;
        {
            // The lock covers just the taking of a name, so the game thread can count the rest
            // during a slow read. The name leaves the list before its file is read, so zero
            // pending means that the last read has been taken up, not that it is over.
            std::lock_guard<std::mutex> guard(PreloadFiles::lock);
            if (PreloadFiles::files.empty()) return;
            name = std::move(PreloadFiles::files.front());
            PreloadFiles::files.pop_front();
        }
        engine::log("preload file: %s", name.c_str());
        const std::string path = next < paths.size() ? paths[next] : std::string();
        ++next;
        // An unresolved name has already left the list, so the progress does not wait for it.
        if (path.empty()) continue;
        std::ifstream in(path, std::ios::binary);
        std::vector<char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
}

}  // namespace

// The new layer holds its creator's reference. If init() fails, that reference is released here
// and the caller still gets a scene, without a layer. Otherwise autorelease() puts the release
// off, and the scene becomes the layer's holder.
engine::Scene* Loading::sceneWith(Loading* layer) {
    engine::Scene* scene = engine::Scene::create();
    layer->setTag(kTag);
    if (!layer->init()) {
        layer->release();
        return scene;
    }
    layer->autorelease();
    scene->addChild(layer);
    return scene;
}

engine::Scene* Loading::create(int mapId, int difficulty) {
    Loading* layer = new Loading();
    // Set before sceneWith(), because init() runs inside it and chooses its path by the level id.
    layer->mapId = mapId;
    layer->difficulty = difficulty;
    return sceneWith(layer);
}

engine::Scene* Loading::createWaitingFor(int def, const engine::Value& param) {
    Loading* layer = new Loading();
    // A `def` of 0 counts as no wait, and init() would then show the start-up pages.
    layer->waitFor_ = def;
    layer->waitParam_ = param;
    return sceneWith(layer);
}

Loading::~Loading() {
    // Blocks until the worker has gone through the list. Destroying a std::thread that is still
    // joinable would end the program.
    if (worker_.joinable()) worker_.join();
    ListenerRecorder::getInstance()->remove(this);
    // The tap handler points at this layer.
    if (touchListener) {
        // The check covers a layer that goes when there is no runtime any more.
        if (engine::Runtime* runtime = engine::Runtime::peekInstance())
            runtime->getEventHub()->removeListener(touchListener.get());
    }
}

bool Loading::init() {
    if (!Layer::init()) return false;
    engine::Runtime* runtime = engine::Runtime::getInstance();
    visibleSize_ = runtime->getVisibleSize();
    // The content wait is tested first and starts none of the preload steps.
    if (waitFor_ != 0) {
        waitForContent();
        return true;
    }
    if (mapId > 0) {
        loadRes();
        return true;
    }
    engine::Sprite* notice = engine::Sprite::create("blazewingUI/Common/bg.jpg");
    // If the picture cannot be loaded, a plain sprite takes its place, since the texts and the
    // timed action below need a node.
    if (!notice) notice = engine::Sprite::createPlain(visibleSize_);
    notice->setName("notice");
    notice->setPosition(visibleSize_.width / 2, visibleSize_.height / 2);
    addChild(notice);
    engine::ValueMap about = engine::plist::readMap(kAboutFile);
    for (const NoticeLine& line : kNoticeLines) {
        engine::Label* label = engine::Label::createWithSystemFont(about[line.key].asString(), 24);
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        label->setPosition(line.x, line.y);
        notice->addChild(label);
    }
    // The notice stands for 1.5 + 1.5 = 3 seconds. The title is built before the notice is hidden,
    // so there is no empty screen between them. The action runs on the notice and not on the
    // layer, whose own actions are stopped and replaced during loading.
    notice->runAction(engine::Sequence::create(engine::Wait::create(1.5f), engine::Wait::create(1.5f),
                                               engine::Call::create([this] { loadRes(); }),
                                               engine::Hide::create()));
    return true;
}

void Loading::resetDailyCounters() {
    // strtoll reads the leading digits as one number and gives 0 for text without digits.
    const int today = saturateInt(static_cast<int64_t>(std::strtoll(getCurrentDate().c_str(), nullptr, 10)));
    UserData* user = UserData::getInstance();
    // A second call on the same day stops here, and so does a clock that was set back, so neither
    // refills the counters.
    if (user->getCurrentTime() >= today) return;
    user->setCurrentTime(today);
    user->setLuckyDrawCnt(0);
    user->setFreeLuckyDrawCnt(1);
    user->setPassMapCnt(0);
    user->setReceiveLollpopCnt(1);
    user->setIsSignIn(0);
    user->clearOnlineAwardIds();
}

void Loading::leaveForMain(const char* why) {
    engine::log("Loading: %s, going to the main screen", why);
    // The navigator is still building this screen; change on the next frame.
    scheduleOnce([](float) { SceneLoader::loadScene(MAIN, engine::Value()); }, 0, "leave");
}

// Prepares the level or the title, then starts the steps through the other overload. The counts
// must be final before that call, which decides by totalCount whether there is anything to wait
// for.
void Loading::loadRes() {
    // Comes first, because the layout names and the pending count used below are taken from this
    // list.
    PreloadFiles::load();
    resetDailyCounters();
    Sys* sys = Sys::getInstance();
    const engine::Vec2 origin = engine::Runtime::getInstance()->getVisibleOrigin();

    if (mapId > 0) {
        stepInterval = 0.3f;
        Sys::Map* map = sys->getMapById(mapId);
        if (!map) {
            engine::log("Loading: no record for level %d", mapId);
            leaveForMain("level without a record");
            return;
        }
        std::vector<int> models;
        // A level without a boss, or one whose boss has no record, preloads the hero's layouts
        // alone.
        if (map->bossId > 0) {
            if (Sys::Monster* boss = sys->getMonsterById(map->bossId)) models.push_back(boss->model);
        }
        // getHeroId() gives the trial hero while one is set, so the layouts fetched are those of
        // the hero being lent.
        const std::string hero = "model_hero_" + std::to_string(UserData::getInstance()->getHeroId());
        for (const std::string& name : PreloadFiles::csbs)
            if (hasModelPrefix(name, hero)) csbQueue.push_back(name);
        for (int model : models) {
            const std::string prefix = "model_monster_" + std::to_string(model);
            for (const std::string& name : PreloadFiles::csbs)
                if (hasModelPrefix(name, prefix)) csbQueue.push_back(name);
        }
        // The level path counts layouts alone: with 6 names queued the total is 6, and the first
        // one made brings the ring to 16%.
        csbCount = totalCount = static_cast<int>(csbQueue.size());
        fileCount = 0;
        if (engine::Sprite* bg = engine::Sprite::create("ui/loading/loading_bg.jpg")) {
            bg->setScale(1.43f);
            bg->setPosition(visibleSize_.width / 2, visibleSize_.height / 2);
            addChild(bg);
        }
        const std::string hint =
            "blazewingUI/loading/youxitixing_" + std::to_string(_showIPInfo.load()) + ".png";
        if (engine::Sprite* tip = engine::Sprite::create(hint)) {
            tip->setPosition(667, 40);
            addChild(tip);
        }
        loadRes([this] {
            SceneLoader::loadScene(BATTLE, levelParam(mapId, difficulty));
        });
        return;
    }

    // The title is up: what the later screens need comes in while the player looks at it.
    engine::ContentPacks::fetchRest();
    if (SysDef::skipNewbieGuide) UserData::getInstance()->setNewbieGuideCnt(kFinishedGuideCnt);
    stepInterval = 0.15f;
    // Nothing queues a layout on the start-up path, so the total is the number of files still
    // unread. If the list was already read in this run, it is 0 and loadRes(done) takes its short
    // wait.
    csbCount = static_cast<int>(csbQueue.size());
    fileCount = static_cast<int>(PreloadFiles::pendingFiles());
    totalCount = csbCount + fileCount;

    if (ResCSB* title = Res::createWithCSB("loading.csb")) {
        title_ = title;
        titleNode_ = title->getNode();
        titleNode_->setPosition(origin);
        addChild(titleNode_);
        title->playRangeOnce("loading_in");
        // Stays hidden until waitForTap() shows it, in the same step that starts listening for the
        // tap.
        if (engine::Node* enter = titleNode_->getChildByName("enterGame")) enter->setVisible(false);
    }
    engine::ValueMap about = engine::plist::readMap(kAboutFile);
    if (engine::Sprite* logo = engine::Sprite::create("ui/loading/LOGO_img.png")) {
        logo->setPosition(860, 600);
        const std::string text = about["logo"].asString();
        engine::Label* label = engine::Label::createWithSystemFont(text, 24);
        const engine::Size size = logo->getContentSize();
        label->setPosition(size.width / 2, size.height / 2);
        logo->addChild(label);
        // The picture is the background of the text, so it is shown only when the about file
        // supplies one.
        logo->setVisible(!text.empty());
        addChild(logo);
    }
    engine::ui::Button* gift = engine::ui::Button::create("blazewingUI/MainView/giftbag_17.png",
                                                          "blazewingUI/MainView/giftbag_17.png");
    gift->setName("giftButton");
    gift->setPosition(origin + engine::Vec2(80, 80));
    gift->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::TouchEventType type) { onTouchFeedback(sender, type); });
    engine::ui::Button* giftTitle = engine::ui::Button::create("blazewingUI/MainView/giftbagTitle_17.png");
    giftTitle->setPosition(45, 0);
    gift->addChild(giftTitle);
    addChild(gift);
    // The title layout may have failed to load; the screen then goes on without it and its hint.
    if (titleNode_) {
        if (auto* hint = dynamic_cast<engine::Sprite*>(titleNode_->getChildByName("youxitixing_1"))) {
            const std::string file =
                "blazewingUI/loading/youxitixing_" + std::to_string(_showIPInfo.load()) + ".png";
            // The layout's own hint picture stays if the numbered one cannot be loaded.
            if (engine::Texture* texture = engine::TextureCache::instance().addImage(file))
                hint->setTexture(texture);
        }
    }
    loadRes([this] { waitForTap(); });
}

void Loading::waitForContent() {
    engine::log("Loading: screen %d waits for its content", waitFor_);
    if (engine::Sprite* bg = engine::Sprite::create("ui/loading/loading_bg.jpg")) {
        bg->setScale(1.43f);
        bg->setPosition(visibleSize_.width / 2, visibleSize_.height / 2);
        addChild(bg);
    }
    // Must come before setProgress(), which skips a label or ring that does not exist yet.
    addLoadProgress();
    setProgress(engine::ContentPacks::fractionArrived() * 100.0f);
    // The check comes before the wait in the sequence, so content that is already in place does
    // not cost an extra 0.1 seconds.
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::Call::create([this] { contentTick(); }), engine::Wait::create(0.1f))));
}

void Loading::contentTick() {
    if (!engine::ContentPacks::allArrived()) {
        setProgress(engine::ContentPacks::fractionArrived() * 100.0f);
        return;
    }
    setProgress(100.0f);
    // The repeating check ends before the screen change is asked for, so a later tick cannot ask
    // for it again.
    stopAllActions();
    engine::log("Loading: the content of screen %d has arrived", waitFor_);
    SceneLoader::loadScene(static_cast<SceneDef>(waitFor_), waitParam_);
}

void Loading::loadRes(std::function<void()> done) {
    done_ = std::move(done);
    // With nothing to load, progressTick() would divide by zero. The callback is made after 1.1
    // seconds instead, and no ring is built.
    if (totalCount == 0) {
        runAction(engine::Sequence::create(engine::Wait::create(1.1f),
                                           engine::Call::create([this] { done_(); })));
        return;
    }
    addLoadProgress();
    // The level path sets fileCount to 0 and so starts no worker.
    if (fileCount > 0) startWorker();
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::Call::create([this] { progressTick(); }), engine::Wait::create(0.1f))));
    // At start-up the ring is built but hidden, so the same progress steps serve both paths while
    // the title is on show.
    if (mapId == 0) {
        progressBase->setVisible(false);
        progressLabel->setVisible(false);
        progressTimer->setVisible(false);
    }
}

void Loading::startWorker() {
    // Paths are resolved here, on the game thread; the worker only reads plain files.
    std::vector<std::string> paths;
    {
        // The paths are copied in list order, so that index i belongs to the i-th name the reader
        // will take.
        std::lock_guard<std::mutex> guard(PreloadFiles::lock);
        for (const std::string& name : PreloadFiles::files)
            paths.push_back(engine::Files::instance().fullPathFor("res/" + name));
    }
    // Assigning to a std::thread that is still joinable would end the program. The lock is already
    // released here, and it must be, since a running worker needs it to finish.
    if (worker_.joinable()) worker_.join();
    engine::JobRegistry& jobs = engine::JobRegistry::instance();
    // Begun before the thread exists, so the worker's end() cannot come ahead of it.
    const engine::JobRegistry::Id job = jobs.begin("preload files");
    // Without threads the whole list is read right here, and the game thread stands still until it
    // is done.
    if constexpr (!engine::kThreadsAvailable) {
        readPreloadFiles(std::move(paths));
        jobs.end(job);
        return;
    }
    // The worker owns its paths and captures no `this`, so it does not reach into the layer. The
    // lambda is mutable because it moves the paths out of its capture.
    worker_ = std::thread([paths = std::move(paths), job]() mutable {
        readPreloadFiles(std::move(paths));
        engine::JobRegistry::instance().end(job);
    });
    jobs.handedOff(job);
}

void Loading::addLoadProgress() {
    const float w = visibleSize_.width;
    progressBase = engine::Sprite::create("ui/loading/loadingBase.png");
    // An empty sprite replaces a picture that cannot be loaded, because the ring and the label
    // take their positions from this node.
    if (!progressBase) progressBase = engine::Sprite::create();
    progressBase->setPosition(w - 120, 110);
    addChild(progressBase, 2);
    engine::Sprite* circle = engine::Sprite::create("ui/loading/loadingCircle.png");
    if (!circle) circle = engine::Sprite::create();
    progressTimer = engine::RadialProgress::create(circle);
    progressTimer->setMidpoint(engine::Vec2(0.5f, 0.5f));
    progressTimer->setPercentage(0);
    progressTimer->setPosition(progressBase->getPosition());
    addChild(progressTimer, 3);
    // The typeface is not shipped; the label falls back to the default font.
    progressLabel = engine::Label::createWithTTF("%0", "ui/font/MyriadPro-Bold.ttf", 20);
    progressLabel->setPosition(progressBase->getPosition() + engine::Vec2(0, -5));
    progressLabel->enableOutline(engine::Color4B{0, 0, 0, 204}, 1);
    addChild(progressLabel, 4);
}

// The text drops the fraction while the ring keeps it: 2 of 3 parts give 66.67, shown as "66%".
void Loading::setProgress(float percent) {
    if (progressLabel) progressLabel->setString(std::to_string(static_cast<int>(percent)) + "%");
    if (progressTimer) progressTimer->setPercentage(percent);
}

void Loading::progressTick() {
    const std::size_t pending = PreloadFiles::pendingFiles();
    // Unmade layouts and unread files both count as open. With 10 files in total, 4 still pending
    // and no layouts queued, (10 - 0 - 4) / 10 gives 60%.
    const float done = static_cast<float>(totalCount) - static_cast<float>(csbQueue.size()) -
                       static_cast<float>(pending);
    setProgress(done / static_cast<float>(totalCount) * 100.0f);
    // The frame the reads are taken up at is part of a recording (a window's reads take their
    // own time; a replay's are held to the recorded frame).
    if (!replay::takeUp("preload files", pending == 0)) return;
    // The polling action is replaced by the slower layout steps. With no layouts queued, the first
    // step goes straight to finishLoading().
    stopAllActions();
    runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::Call::create([this] { layoutStep(); }), engine::Wait::create(stepInterval))));
}

// Makes at most one layout on every other step, which spreads the work over many frames. With
// steps 0.3 seconds apart and three names, layouts are made at 0, 0.6 and 1.2 seconds; the steps
// between them drop the node held before. A node that is still in the release pool adds further
// steps.
void Loading::layoutStep() {
    if (lastNode) {
        if (!engine::ReleasePool::instance().contains(lastNode.get())) lastNode = nullptr;
        return;
    }
    // Reached when the queue was empty from the start, as on the start-up path, where files alone
    // are counted.
    if (csbQueue.empty()) {
        finishLoading();
        return;
    }
    const std::string name = csbQueue.front();
    csbQueue.pop_front();
    engine::log("preload csb: %s", name.c_str());
    // If no node comes back, lastNode stays empty and the next step goes on to the next name.
    lastNode = engine::LayoutLoader::createNode("res/" + name);
    const float done = static_cast<float>(totalCount) - static_cast<float>(csbQueue.size());
    setProgress(done / static_cast<float>(totalCount) * 100.0f);
    // The last layout ends the loading at once, without a step to drop its node.
    if (csbQueue.empty()) finishLoading();
}

void Loading::finishLoading() {
    // Without this stop, the next layoutStep() would find the queue empty and finish a second
    // time.
    stopAllActions();
    runAction(engine::Sequence::create(engine::Wait::create(0.1f),
                                       engine::Call::create([this] { done_(); })));
}

// Works in two steps, each put off with a delay of 0: the title's loop starts first, then the
// enter sign appears and the tap listener is added. Taps before that do nothing here.
void Loading::waitForTap() {
    scheduleOnce([this](float) {
        if (title_) title_->playRangeLoop("loading_root");
        scheduleOnce([this](float) {
            if (titleNode_) {
                if (engine::Node* enter = titleNode_->getChildByName("enterGame")) enter->setVisible(true);
                if (engine::Node* ready = titleNode_->getChildByName("ready")) ready->setVisible(false);
            }
            engine::TouchOneByOneListener* listener = engine::TouchOneByOneListener::create();
            listener->onTouchBegan = [this](engine::Touch* touch) { return onTouchBegan(touch); };
            engine::Runtime::getInstance()->getEventHub()->addListener(listener, this);
            // Holding the listener is also the mark that a tap counts, read by isWaitingForTap()
            // and onTouchBegan().
            touchListener = listener;
        }, 0, "tapListener");
    }, 0, "titleLoop");
}

bool Loading::onTouchBegan(engine::Touch*) {
    // The first tap removes the listener and clears this pointer, so a second finger cannot start
    // another screen change.
    if (!touchListener) return false;
    engine::Runtime::getInstance()->getEventHub()->removeListener(touchListener.get());
    touchListener = nullptr;
    SoundMgr::playSound("wingcry");
    UserData* user = UserData::getInstance();
    Sys::Map* tutorial = Sys::getInstance()->getTutorialMap();
    if (user->getNewbieGuideCnt() == kNewPlayerGuideCnt && tutorial) {
        // Set before the loading screen is asked for, because that screen picks its layouts by the
        // active hero's id.
        user->setTrialHero(kTrialHeroOfTheTutorial);
        SceneLoader::loadScene(LOADING, levelParam(tutorial->id, 0));
    } else {
        SceneLoader::loadScene(MAIN, engine::Value());
    }
    return true;
}

void Loading::onTouchFeedback(engine::Ref* sender, engine::ui::TouchEventType type) {
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    if (!button) return;
    const engine::Color3B pressed{150, 150, 150}, normal{255, 255, 255};
    switch (type) {
        case engine::ui::TouchEventType::Began:
            tint(button, pressed);
            break;
        case engine::ui::TouchEventType::Moved: {
            // The touch is compared in the button's own coordinates. On a button 100 wide and 80
            // high, (120, 40) lies outside and restores the normal colour; sliding back in darkens
            // it again.
            const engine::Vec2 p = button->convertToNodeSpace(button->getTouchMovePosition());
            const engine::Size s = button->getContentSize();
            const bool inside = p.x > 0 && p.y > 0 && p.x < s.width && p.y < s.height;
            tint(button, inside ? pressed : normal);
            break;
        }
        // A finished and a cancelled touch both end in the normal colour.
        default:
            tint(button, normal);
            break;
    }
}
