/*
 * Puts one picture on a node: a sprite swaps its texture and keeps its children, while another
 * node is emptied first, so repeated calls do not pile up pictures.
 */
#include "ui/PictureContainer.h"

#include "engine/scene/Sprite.h"

namespace windowparts {

void showInContainer(engine::Node* container, const std::string& image) {
    if (!container) return;
    if (auto* sprite = dynamic_cast<engine::Sprite*>(container)) {
        sprite->setTexture(image);
        return;
    }
    container->removeAllChildren();
    if (engine::Sprite* picture = engine::Sprite::create(image)) container->addChild(picture);
}

}  // namespace windowparts
