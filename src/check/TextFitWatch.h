#pragma once
// Follows the screens and windows of a running game (--check-text-fit): each screen, window and
// tutorial hand is checked once (engine/ui/TextFit.h), kSettleFrames after it appeared (a
// window's opening animation has ended by then); each fault is printed as one line:
//   text fit: SURFACE PATH outside its box|outside its parent TEXT BOX
//   text fit: SURFACE PATH overlaps OTHERPATH TEXT OTHER

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class BaseUI;

namespace engine {
class Scene;
}  // namespace engine

namespace check {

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

}  // namespace check
