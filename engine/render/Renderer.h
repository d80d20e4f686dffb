#pragma once
// What the scene graph draws through. Backends: the SDL renderer (window or offscreen
// software surface) and the null renderer (records nothing, draws nothing).

#include <string>

#include "engine/base/Math.h"

namespace engine {

class Renderer {
public:
    virtual ~Renderer() = default;
    // Size of the drawing surface in design units (1334 x 750 for the game).
    virtual void beginFrame(const Color4B& clear) = 0;
    virtual void endFrame() = 0;
    // Writes the last finished frame as a PNG; false when the backend has no pixels.
    virtual bool saveFrameToPng(const std::string& path) { (void)path; return false; }
    // True when draws have visible effect (tests may skip pixel checks otherwise).
    virtual bool producesPixels() const { return false; }
};

}  // namespace engine
