#include "ui/NewbieGuide.h"

#include "player/UserData.h"

NewbieGuide* NewbieGuide::_instance = nullptr;

NewbieGuide* NewbieGuide::getInstance() {
    if (!_instance) _instance = engine::makeAutoreleased<NewbieGuide>();
    return _instance;
}

NewbieGuide::~NewbieGuide() {
    if (_instance == this) _instance = nullptr;
}

void NewbieGuide::addGuide() {}

void NewbieGuide::nextGuide(int kind) {
    UserData::getInstance()->addNewbieGuideCnt(kind);
    removeGuide([] { NewbieGuide::getInstance()->addGuide(); });
}

void NewbieGuide::removeGuide(std::function<void()> done) {
    if (done) done();
}
