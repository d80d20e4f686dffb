#pragma once
// The game's application delegate: launch sequence, background and foreground.

#include <functional>

#include "engine/app/Application.h"

class AppDelegate : public engine::Application {
public:
    AppDelegate();
    ~AppDelegate() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;

    static constexpr float kDesignWidth = 1334;
    static constexpr float kDesignHeight = 750;
    // Seconds between two runs of the host-message dispatcher.
    static constexpr float kDispatchInterval = 0.1f;
    // The runtime setting that, at "1", applies the developer file at launch.
    static constexpr const char* kDebugConfigSetting = "debug_cfg";
    // The view's title: "bwskr version: " + build date + " " + build time.
    static const char* viewTitle();
    // Starts the unattended player when the runtime setting "autoplay" is "1" at launch; the
    // pilot sits above this folder, so the program registers it (unset, nothing starts).
    static void setUnattendedStart(std::function<void()> start);

private:
    bool dispatcherScheduled_ = false;
};
