#pragma once
// A resizable SDL window with its own renderer. pollEvents turns the window's events into
// touches and keys for the runtime's event hub (design coordinates through the one
// window-to-design mapping) and tells the application when it goes to the background and
// comes back. F11 and Alt+Enter toggle full screen on the desktop's own resolution; the
// design is mapped over the new frame as over any window size, touches alike.

#include <memory>
#include <string>

#include "engine/app/View.h"
#include "engine/platform/sdl/SdlInput.h"

struct SDL_Window;

namespace engine {

class SdlRenderer;

class SdlWindowView : public View {
public:
    // Null (logged) when SDL cannot open a window, e.g. with no display.
    static SdlWindowView* create(const std::string& title, const Rect& rect, float frameZoom);
    bool init(const std::string& title, const Rect& rect, float frameZoom);

    void setTitle(const std::string& title) override;
    void setFrameSize(const Size& size) override;
    bool isOpen() const override { return open_; }
    bool pollEvents() override;
    Renderer* getRenderer() override;
    SdlRenderer* getSdlRenderer() const { return renderer_.get(); }
    SDL_Window* getWindow() const { return window_; }
    Uint32 getWindowId() const;
    void setFullScreen(bool on);
    bool isFullScreen() const { return fullScreen_; }

    // One event as pollEvents handles it: translated, delivered to the runtime, and applied
    // to the view (resize, close). Exposed for tests that build their own events.
    void handleEvent(const SDL_Event& event);

protected:
    ENGINE_CREATABLE;
    SdlWindowView();
    ~SdlWindowView() override;

private:
    void syncRendererDesign();

    SDL_Window* window_ = nullptr;
    bool videoStarted_ = false;
    bool padsStarted_ = false;
    bool fullScreen_ = false;
    bool open_ = true;
    std::unique_ptr<SdlRenderer> renderer_;
    SdlInputTranslator input_;
    std::vector<InputEvent> pending_;
};

}  // namespace engine
