#pragma once
// Content that arrives while the program runs. The page fetches the content of its first
// screens (the notice page, the title, the loading screen, the tutorial battle) before the
// program starts, and the rest in the background from the title on; a screen that needs the
// rest waits until it is in place. Where all content is on disk from the start (the desktop)
// nothing is pending and every call answers at once.

namespace engine {

class ContentPacks {
  public:
    // Starts fetching the content still missing; later calls do nothing.
    static void fetchRest();
    // Whether all content is in place. The first call that sees it so makes the file layer
    // look again for names it had found missing.
    static bool allArrived();
    // How much of the missing content has arrived, 0 to 1 (1 once everything is in place).
    static float fractionArrived();
};

}  // namespace engine
