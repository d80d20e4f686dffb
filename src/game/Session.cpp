#include "game/Session.h"

namespace game {

Session* Session::_instance = nullptr;

Session* Session::create(int mapId, int difficulty) {
    return engine::makeAutoreleased<Session>(mapId, difficulty);
}

bool Session::init(int id, int diff) {
    if (!Node::init()) return false;
    mapId = id;
    difficulty = diff;
    map = Sys::getInstance()->getMapById(id);
    _instance = this;
    return true;
}

Session::~Session() {
    if (_instance == this) _instance = nullptr;
}

int Session::getAwardValue(int /*type*/) const {
    return 0;
}

void Session::addContHit() {
    ++contHit;
}

}  // namespace game
