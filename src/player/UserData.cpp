#include "player/UserData.h"

UserData* UserData::_instance = nullptr;

UserData* UserData::getInstance() {
    if (!_instance) _instance = new UserData();
    return _instance;
}

void UserData::saveData() {
    ++saveCount_;
}
