#pragma once
// "blazewing --check-text-fit [--content DIR]": plays the pilot's roads headless (a fresh
// profile to the quit window, then the veteran fixture's road) and, at every screen and every
// window opened (the tutorial's hand too), once it has settled, checks every visible label
// and button title (engine/ui/TextFit.h). One line per fault:
//   text fit: SURFACE PATH outside its box|outside its parent TEXT BOX
//   text fit: SURFACE PATH overlaps OTHERPATH TEXT OTHER
// then "text fit: N screens and windows, F faults". Exit 0 without faults, 1 with any (or when
// a road could not be played), 2 for a bad command line.

#include <optional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"

class BaseUI;

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace host {

// Follows the screens and windows of a running game after each frame and checks each once,
// kSettleFrames after it appeared (a window's opening animation has ended by then).
class TextFitWatch {
  public:
    static constexpr int kSettleFrames = 40;

    void afterFrame();
    int surfacesChecked() const { return checked_; }
    int faults() const { return faults_; }

  private:
    struct Pending {
        engine::RefPtr<engine::Node> node;
        std::string name;
        int frames = 0;
        bool screen = false;
    };
    void check(const Pending& surface);
    void watch(engine::Node* node, const std::string& name, bool screen);

    const engine::Scene* screen_ = nullptr;
    std::vector<const BaseUI*> windowsSeen_;
    const engine::Node* guideSeen_ = nullptr;
    std::vector<Pending> pending_;
    int checked_ = 0;
    int faults_ = 0;
};

// The exit status when the command line asks for the check; nothing otherwise.
std::optional<int> runTextFitOption(int argc, const char* const* argv);

}  // namespace host
