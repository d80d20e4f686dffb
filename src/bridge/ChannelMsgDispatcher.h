#pragma once
// Drains the host's message channel on the game thread, every 0.1 second.

#include "engine/base/Ref.h"

class ChannelMsgDispatcher : public engine::Ref {
public:
    static ChannelMsgDispatcher* getInstance();
    static void destroyInstance();

    // The scheduler's callback; the elapsed time plays no part.
    void loop(float dt);

private:
    ChannelMsgDispatcher() = default;
    static ChannelMsgDispatcher* _instance;
};
