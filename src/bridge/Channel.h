#pragma once
// The message channel from the host (and from windows granting offers) to the game thread.
// Any thread may send; only the game thread receives, and it never waits for the lock.

#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string>

enum ChannelDataType : int {
    SAVE_DATA = 0,
    GRANT_GIFT_BAG = 1,
    GRANT_STORE_PACK = 2,
    GRANT_HERO_LEVELS = 3,
    DISPATCH_EVENT = 4,
    GRANT_AWARD = 5,
    LOTTERY_RESULT = 6,
    ZP_PROBABILITY = 7,
    ZD_PROBABILITY = 8,
    SJ_PROBABILITY = 9,
    ZP_SAVE_AWARD = 11,
    ZP_SAVE_USER_INFO = 12,
    NETWORK_ERROR = 14,
    FEEDBACK_STATUS = 16,
    SHOW_FEEDBACK = 17,
    IGNORED = 18,
    ACTIVITY_DATE = 19,
    PROP_RANK = 21,
    ENABLED_PROP_RANK = 22,
    GRANT_REVIVE_PACK = 23,
};

struct ChannelData {
    int type = 0;
    intptr_t data = 0;
    std::string text;
    intptr_t extra = 0;
};

class Channel {
  public:
    Channel() = delete;

    // Blocks until the lock is free; the message joins the end of the queue.
    static void send(int type, intptr_t data);
    static void send(int type, intptr_t data, const std::string& text);
    static void send(int type, intptr_t data, const std::string& text, intptr_t extra);

    // The oldest message, or null when the queue is empty or another thread holds the lock
    // right now. The caller owns the message.
    static ChannelData* recv();

    // Drops every queued message (tests, shutdown).
    static void clear();
    static std::size_t pendingForTesting();

    // Owned until received; whatever is still queued when the program ends is freed with it.
    static std::list<std::unique_ptr<ChannelData>> msgList;
    static std::mutex lock;
};
