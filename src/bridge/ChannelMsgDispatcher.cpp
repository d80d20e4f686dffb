#include "bridge/ChannelMsgDispatcher.h"

ChannelMsgDispatcher* ChannelMsgDispatcher::_instance = nullptr;

ChannelMsgDispatcher* ChannelMsgDispatcher::getInstance() {
    if (!_instance) _instance = new ChannelMsgDispatcher();
    return _instance;
}

void ChannelMsgDispatcher::destroyInstance() {
    if (!_instance) return;
    _instance->release();
    _instance = nullptr;
}

void ChannelMsgDispatcher::loop(float) {}
