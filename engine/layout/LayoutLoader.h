#pragma once
// Builds nodes and timelines from layout files (".csb" names; JSON inside, described in
// content/README.md under "Layout files"). Paths are found through the file search paths.
//
// Every call builds a fresh, independent instance from the parsed file, which is cached per
// resolved path. A missing or malformed file logs one line and yields null. Game thread only.
//
// A timeline running on a node keeps that node alive (actions hold their targets) until the
// node is removed with clean-up or its actions are stopped; an instance made only to warm the
// caches should therefore be made with createNode.

#include <string>

namespace engine {

class Node;
class Timeline;

class LayoutLoader {
public:
    // The node tree of the file, autoreleased; its nested files are built in. No timeline is
    // run on it.
    static Node* createNode(const std::string& path);
    // A new timeline of the file, autoreleased and idle. Run it on an instance of the file
    // (node->runAction(timeline)) and call one of its play operations. A file without
    // animation gives a timeline with end frame 0.
    static Timeline* createTimeline(const std::string& path);
    // Both at once: the node with a new timeline of its file already running on it (idle).
    // `timeline` receives it (null when the node is null).
    static Node* createNodeWithTimeline(const std::string& path, Timeline** timeline);
};

}  // namespace engine
