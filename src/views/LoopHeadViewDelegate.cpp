/*
 * Redraws the lock picture on each portrait whose hero the player lacks. The old lock is removed
 * first, so repeated calls leave one picture, and null entries are skipped.
 */
#include "views/LoopHeadViewDelegate.h"

#include "engine/scene/Sprite.h"
#include "player/UserData.h"
#include "views/headNode.h"

void LoopHeadViewDelegate::refreshLockState(std::vector<headNode*>& heads) {
    UserData* profile = UserData::getInstance();
    for (headNode* head : heads) {
        if (!head) continue;
        head->removeChildByName("lock");
        if (profile->getHeroById(head->getHeroId())) continue;
        if (engine::Sprite* lock = engine::Sprite::create("blazewingUI/MainView/lockPic.png")) {
            lock->setPosition(80, 43);
            head->addChild(lock, 1, "lock");
        }
    }
}
