#pragma once
// What a screen that owns a hero carousel is told: which hero a turn ended on, and when the
// lock pictures of the portraits should be brought up to date.

#include <vector>

class headNode;

class LoopHeadViewDelegate {
  public:
    virtual ~LoopHeadViewDelegate() = default;

    // A turn of the carousel ended with `heroId` in the middle place.
    virtual void dragEndNode(int heroId) = 0;
    // Gives every portrait of a hero the player does not own a lock picture, and takes it away
    // from the others. Called after the ring is built, after each completed turn and when a
    // hero is unlocked.
    virtual void refreshLockState(std::vector<headNode*>& heads);
};
