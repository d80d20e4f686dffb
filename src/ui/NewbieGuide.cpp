/*
 * Keeps one shared guide, created on demand; the destructor clears the pointer only if it still
 * names this guide.
 */
#include "ui/NewbieGuide.h"

NewbieGuide* NewbieGuide::_instance = nullptr;

NewbieGuide* NewbieGuide::getInstance() {
    if (!_instance) _instance = engine::makeAutoreleased<NewbieGuide>();
    return _instance;
}

NewbieGuide::~NewbieGuide() {
    if (_instance == this) _instance = nullptr;
}

void NewbieGuide::addGuide() {}
