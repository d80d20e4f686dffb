/*
 * Builds a carousel portrait as a panel wrapped around one sprite. The hero id gives the picture
 * path, and both init and changeId end by refitting the panel, so its size and the sprite's
 * centring follow the current picture.
 */
#include "views/headNode.h"

#include <string>

#include "engine/scene/Sprite.h"

std::string headNode::picturePath(int heroId) {
    return "ui/hero/hero_" + std::to_string(heroId) + ".png";
}

headNode* headNode::create(int heroId) {
    if (heroId < 1) return nullptr;
    return engine::makeAutoreleased<headNode>(heroId);
}

bool headNode::init(int heroId) {
    if (!Panel::init()) return false;
    heroId_ = heroId;
    setCascadeOpacityEnabled(true);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // A missing picture still leaves a portrait to swap the picture into later.
    portrait_ = engine::Sprite::create(picturePath(heroId));
    if (!portrait_) portrait_ = engine::Sprite::create();
    portrait_->setName("portrait");
    addChild(portrait_, 0);
    fitToPortrait();
    return true;
}

void headNode::changeId(int heroId) {
    heroId_ = heroId;
    // The same sprite is kept and only its texture changes, so a pointer from getPortrait stays
    // valid across hero changes.
    portrait_->setTexture(picturePath(heroId));
    fitToPortrait();
}

void headNode::fitToPortrait() {
    const engine::Size& size = portrait_->getContentSize();
    setContentSize(size);
    portrait_->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    portrait_->setPosition(size.width / 2, size.height / 2);
}
