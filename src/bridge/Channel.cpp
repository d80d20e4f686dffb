/*
 * Queues messages in one list under one lock, oldest first.
 */
#include "bridge/Channel.h"

std::list<std::unique_ptr<ChannelData>> Channel::msgList;
std::mutex Channel::lock;

void Channel::send(int type, intptr_t data) {
    send(type, data, std::string(), 0);
}

void Channel::send(int type, intptr_t data, const std::string& text) {
    send(type, data, text, 0);
}

void Channel::send(int type, intptr_t data, const std::string& text, intptr_t extra) {
    // Built before locking, so allocating and copying the text hold up no other thread.
    auto msg = std::make_unique<ChannelData>(ChannelData{type, data, text, extra});
    std::lock_guard<std::mutex> guard(lock);
    msgList.push_back(std::move(msg));
}

ChannelData* Channel::recv() {
    std::unique_lock<std::mutex> guard(lock, std::try_to_lock);
    // Ownership is tested first, so the list is never read without the lock.
    if (!guard.owns_lock() || msgList.empty()) return nullptr;
    // Released before the pop, which would otherwise destroy the message.
    ChannelData* msg = msgList.front().release();
    msgList.pop_front();
    return msg;
}

void Channel::clear() {
    std::list<std::unique_ptr<ChannelData>> dropped;
    {
        std::lock_guard<std::mutex> guard(lock);
        // Swapped out so that the messages are destroyed after the lock is let go.
        dropped.swap(msgList);
    }
}

std::size_t Channel::pendingForTesting() {
    std::lock_guard<std::mutex> guard(lock);
    return msgList.size();
}
