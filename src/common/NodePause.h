#pragma once
// Pausing whole node trees, and freezing the whole game for the host.

namespace engine {
class Node;
}

// Pause (resume) the schedules and actions of `node` and of every descendant, children
// before their parent. Listeners stay active.
void pauseNode(engine::Node* node);
void resumeNode(engine::Node* node);

// Freeze and thaw the game: frame updates, the frame loop and every sound. No node's own
// pause state changes: the stopped loop freezes everything, so a held battle stays held and
// a running one runs on.
// These touch the scene graph, so they belong to the game thread; a host thread posts them
// to engine::Runtime::getHostCallQueue(), which is drained even while the loop is stopped.
void pauseGame();
void resumeGame();
