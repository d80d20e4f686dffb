/*
 * Applies the messages the host queues on the channel to the player's data, the host settings and
 * the game's events. Each loop call empties the queue and hands the messages one by one to handle,
 * which switches on the type and reads data, extra or text as that type needs. Grants end in
 * UserData, with Sys looked up first where the message carries only an id. Lists meant for windows
 * are stored before their event goes out on the hub.
 */
#include "bridge/ChannelMsgDispatcher.h"

#include <memory>
#include <utility>

#include "bridge/Channel.h"
#include "bridge/HostEvents.h"
#include "bridge/HostSettings.h"
#include "common/TextSplit.h"
#include "data/Sys.h"
#include "engine/app/Runtime.h"
#include "engine/event/EventHub.h"
#include "engine/event/TypedEvent.h"
#include "player/UserData.h"
#include "sound/SoundMgr.h"

ChannelMsgDispatcher* ChannelMsgDispatcher::_instance = nullptr;

namespace {

// The callback lives in a function-local static, so it is constructed on first use whatever the
// start-up order, and it outlasts destroyInstance.
std::function<void(int)>& levelUpWindow() {
    static std::function<void(int)> show;
    return show;
}

constexpr int kTicksPerSecond = 10;
constexpr int kHeroPackLevels = 20;
constexpr int kNewSoldierGiftBag = 5;
constexpr int kReviveAward = 22;
constexpr int kReviveSkillKind = 3;

engine::EventHub& hub() {
    return *engine::Runtime::getInstance()->getEventHub();
}

}  // namespace

ChannelMsgDispatcher* ChannelMsgDispatcher::getInstance() {
    if (!_instance) _instance = new ChannelMsgDispatcher();
    return _instance;
}

void ChannelMsgDispatcher::setLevelUpWindow(std::function<void(int heroId)> show) {
    levelUpWindow() = std::move(show);
}

// Clearing the pointer lets a later getInstance build a fresh dispatcher, with the tick count at 0
// and the stored host values empty.
void ChannelMsgDispatcher::destroyInstance() {
    if (!_instance) return;
    _instance->release();
    _instance = nullptr;
}

void ChannelMsgDispatcher::loop(float) {
    while (ChannelData* raw = Channel::recv()) {
        // Takes ownership of the message, so it is deleted at the end of each turn, before the
        // next one is received.
        std::unique_ptr<ChannelData> msg(raw);
        handle(*msg);
    }
    // The count runs from 0 to 9: nine calls raise it to 9, and the tenth updates the online time
    // and starts again at 0.
    if (tickCount_ == kTicksPerSecond - 1) {
        UserData::getInstance()->setOnlineTime();
        tickCount_ = 0;
    } else {
        ++tickCount_;
    }
}

void ChannelMsgDispatcher::handle(const ChannelData& msg) {
    // The int copy serves ids, kinds and flags; cases that store or forward the host's number take
    // msg.data, which is not narrowed.
    const int data = static_cast<int>(msg.data);
    switch (msg.type) {
        case SAVE_DATA:
            UserData::getInstance()->saveData();
            break;
        case GRANT_GIFT_BAG: {
            UserData* user = UserData::getInstance();
            if (data == kNewSoldierGiftBag) user->setIsGetNewSoldier(1);
            for (Sys::GiftBag* item : Sys::getInstance()->getGiftbagssByGiftbagType(data))
                user->recvAward(item->awardType, item->awardValue);
            break;
        }
        case GRANT_STORE_PACK: {
            Sys::Store* pack = Sys::getInstance()->getStoreById(data);
            if (!pack) break;
            UserData* user = UserData::getInstance();
            // Only buyType 1 pays gems; other values pay gold. isPresented is a bonus amount, not
            // a flag: buyValue 100 with isPresented 20 adds 120.
            if (pack->buyType == 1)
                user->addGem(pack->buyValue + pack->isPresented);
            else
                user->addGold(pack->buyValue + pack->isPresented);
            SoundMgr::playSound("buy_success");
            break;
        }
        case GRANT_HERO_LEVELS: {
            UserData::HeroData* hero = UserData::getInstance()->getHeroById(data);
            if (!hero) break;
            hero->maxLevel(kHeroPackLevels);
            if (const auto& show = levelUpWindow()) show(data);
            break;
        }
        case DISPATCH_EVENT:
            // Any name the host asks for, with no payload.
            hub().dispatchCustomEvent(msg.text);
            break;
        case GRANT_AWARD:
            // data is the reward kind and extra the amount: OfferGrant(9, 3, 50, 0) arrives here
            // as kind 4, amount 50.
            UserData::getInstance()->recvAward(data, static_cast<int>(msg.extra));
            break;
        case LOTTERY_RESULT:
            engine::dispatch(hub(), events::kLotteryResult, msg.data);
            break;
        case ZP_PROBABILITY:
            // Stored before the event is raised, so that a listener reading the setting gets the
            // new list.
            HostSettings::setZpProbability(split(msg.text, ","));
            engine::dispatch(hub(), events::kZpStatusResult);
            break;
        case ZD_PROBABILITY:
            zdProbability_ = split(msg.text, ",");
            engine::dispatch(hub(), events::kZdStatusResult);
            break;
        case SJ_PROBABILITY:
            sjProbability_ = split(msg.text, ",");
            engine::dispatch(hub(), events::kSjStatusResult);
            break;
        case ZP_SAVE_AWARD:
            engine::dispatch(hub(), events::kZpSaveAward, msg.data);
            break;
        case ZP_SAVE_USER_INFO:
            engine::dispatch(hub(), events::kZpSaveUserInfo, msg.data);
            break;
        case NETWORK_ERROR:
            engine::dispatch(hub(), events::kNetWorkError);
            break;
        case FEEDBACK_STATUS:
            engine::dispatch(hub(), events::kFeedbackStatus, msg.data);
            break;
        case SHOW_FEEDBACK:
            HostSettings::setShowFeedback(data);
            engine::dispatch(hub(), events::kIsShowkefu, msg.data);
            break;
        case ACTIVITY_DATE:
            activityDate_[0] = msg.data;
            activityDate_[1] = msg.extra;
            break;
        case PROP_RANK:
            propRank_ = msg.data;
            break;
        case ENABLED_PROP_RANK:
            enabledPropRank_ = msg.data;
            break;
        case GRANT_REVIVE_PACK: {
            UserData* user = UserData::getInstance();
            // The message's shop id is not read: one pack means one award of kind 22 and one more
            // use of skill kind 3.
            user->recvAward(kReviveAward, 0);
            user->addSkillCntByType(kReviveSkillKind, 1);
            break;
        }
        default:  // IGNORED and unknown values
            break;
    }
}
