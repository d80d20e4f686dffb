#pragma once
// The game's application delegate: launch sequence, background and foreground.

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

private:
    bool dispatcherScheduled_ = false;
};
