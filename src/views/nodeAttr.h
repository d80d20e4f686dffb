#pragma once
// The fixed look of one place of the hero carousel's ring: where a portrait stands there, how
// opaque and how large it is.

#include "engine/base/Ref.h"

class nodeAttr : public engine::Ref {
  public:
    // Opacity and scale in percent.
    static nodeAttr* create(int index, int x, int y, int opacity, int scale);
    bool init(int index, int x, int y, int opacity, int scale);

    int index = 0;
    int x = 0;
    int y = 0;
    int opacity = 100;
    int scale = 100;

    // The opacity as the engine's 0-255 value (integer division, as the ring has always done).
    unsigned char opacityByte() const { return static_cast<unsigned char>(opacity * 255 / 100); }
    float scaleFactor() const { return static_cast<float>(scale) / 100.0f; }

  protected:
    nodeAttr() = default;
    ENGINE_CREATABLE;
};
