// Test-only native methods of the Java test host's driver class "BridgeTestDriver": run a
// headless game in the JVM's process, step its frames from Java, and report what reached the
// game thread. Built only with the tests.

#include <jni.h>

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "JavaStrings.h"
#include "app/Seams.h"
#include "bridge/ChannelMsgDispatcher.h"
#include "bridge/HostEvents.h"
#include "bridge/HostSettings.h"
#include "common/JniUtil.h"
#include "engine/app/FrameRunner.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/event/EventHub.h"
#include "engine/event/TypedEvent.h"
#include "engine/io/Files.h"
#include "engine/scene/Scene.h"
#include "engine/sched/Scheduler.h"
#include "loading/Loading.h"
#include "player/UserData.h"

namespace {

// One test run's state, made by startGame and deleted by stopGame. The mutex guards only the
// lines, which log output may reach from other threads.
struct TestGame {
    std::unique_ptr<engine::FrameRunner> runner;
    std::mutex mutex;
    std::vector<std::string> lines;  // what the game thread saw, in order
    int logSink = 0;

    void note(std::string line) {
        std::lock_guard<std::mutex> guard(mutex);
        lines.push_back(std::move(line));
    }
};

// Null while no game runs. startGame does nothing when it is set, while stepFrames, query and
// stopGame check it before use.
TestGame* g_game = nullptr;

// Noted as "event NAME N", N being 0 for the events without a payload.
const engine::TypedEvent<>* const kBareHostEvents[] = {
    &events::kZpStatusResult, &events::kZdStatusResult, &events::kSjStatusResult,
    &events::kNetWorkError};
// Kept apart from the bare events because their listeners take the payload as an argument.
const engine::TypedEvent<std::intptr_t>* const kNumberHostEvents[] = {
    &events::kLotteryResult, &events::kZpSaveAward, &events::kZpSaveUserInfo,
    &events::kFeedbackStatus, &events::kIsShowkefu};

// For the Zp status event the stored probabilities are added as they stand when the event arrives,
// which shows that the setting was in place by then. With values 10 and 20 the line ends in "0 zp
// 10 20".
void noteEvent(const std::string& name, std::intptr_t value) {
    std::string line = "event " + name + " " + std::to_string(value);
    if (name == events::kZpStatusResult.name()) {
        line += " zp";
        for (const std::string& p : HostSettings::getZpProbability()) line += " " + p;
    }
    g_game->note(line);
}

}  // namespace

extern "C" {

// Builds a small game around an empty scene: seams, writable folder, runtime, then the listeners
// and the dispatcher's timer. A second call while a game runs changes nothing.
JNIEXPORT void JNICALL Java_BridgeTestDriver_startGame(JNIEnv* env, jclass, jstring writable) {
    if (g_game) return;
    // Set before any listener or log sink exists, since both write through g_game without checking
    // it.
    g_game = new TestGame();
    app::connectSeams();
    engine::Files::instance().setWritablePath(jnibridge::toUtf8(env, writable));
    engine::Runtime* runtime = engine::Runtime::getInstance();
    g_game->runner = std::make_unique<engine::FrameRunner>(runtime);
    runtime->runWithScene(engine::Scene::create());
    // Only lines with the bridge's "JNI:" mark are kept, so a test can see skipped host calls
    // without the engine's other output.
    g_game->logSink = engine::addLogSink([](const std::string& line) {
        if (line.find("JNI:") != std::string::npos) g_game->note("log " + line);
    });
    engine::EventHub& hub = *runtime->getEventHub();
    // Each listener owns a copy of the event's name, so it does not depend on the loop variable.
    for (const auto* event : kBareHostEvents)
        engine::listen(hub, *event, [name = std::string(event->name())] { noteEvent(name, 0); });
    for (const auto* event : kNumberHostEvents)
        engine::listen(hub, *event, [name = std::string(event->name())](std::intptr_t value) {
            noteEvent(name, value);
        });
    ChannelMsgDispatcher* dispatcher = ChannelMsgDispatcher::getInstance();
    // The dispatcher is both the callback's object and the timer's target; stopGame needs the same
    // target and key to remove it. At 0.1 s between calls and 1/60 s frames, about six frames pass
    // from one loop to the next, so a test must step several frames before a queued value shows.
    runtime->getScheduler()->schedule([dispatcher](float dt) { dispatcher->loop(dt); }, dispatcher,
                                      "ChannelMsgDispatcher::loop", 0.1f,
                                      engine::Scheduler::kRepeatForever, 0.0f, false);
    g_game->runner->step();
}

// Frames advance only through this call, on the Java thread that makes it, which therefore acts as
// the game thread.
JNIEXPORT void JNICALL Java_BridgeTestDriver_stepFrames(JNIEnv*, jclass, jint frames) {
    if (g_game) g_game->runner->runFrames(frames);
}

// Returns the whole record since startGame, as nothing clears it between queries, followed by the
// current values, one "name value" per line.
JNIEXPORT jstring JNICALL Java_BridgeTestDriver_query(JNIEnv* env, jclass) {
    if (!g_game) return jnibridge::toJava(env, "");
    std::string text;
    {
        // The lock covers only the copying of the lines; the values below are read without it.
        std::lock_guard<std::mutex> guard(g_game->mutex);
        for (const std::string& line : g_game->lines) text += line + "\n";
    }
    text += "paused " + std::to_string(engine::Runtime::getInstance()->isPaused() ? 1 : 0) + "\n";
    text += "ipInfo " + std::to_string(Loading::_showIPInfo.load()) + "\n";
    text += "showAtivity " + std::to_string(HostSettings::getShowAtivity()) + "\n";
    text += "showTurntable " + std::to_string(HostSettings::getShowTurntable()) + "\n";
    text += "showFeedback " + std::to_string(HostSettings::getShowFeedback()) + "\n";
    text += "mailbox " + HostSettings::getMailbox() + "\n";
    return jnibridge::toJava(env, text);
}

// The dispatcher's own record of the values nothing else reads; game thread only.
JNIEXPORT jstring JNICALL Java_BridgeTestDriver_queryDispatcher(JNIEnv* env, jclass) {
    // Two lines: with dates 5 and 9 and ranks 2 and 3 the text is "activity 5 9", then "rank 2 3".
    ChannelMsgDispatcher* d = ChannelMsgDispatcher::getInstance();
    std::string text = "activity " + std::to_string(d->getActivityDateStart()) + " " +
                       std::to_string(d->getActivityDateEnd()) + "\nrank " +
                       std::to_string(d->getPropRank()) + " " +
                       std::to_string(d->getEnabledPropRank()) + "\n";
    return jnibridge::toJava(env, text);
}

JNIEXPORT jboolean JNICALL Java_BridgeTestDriver_spendGold(JNIEnv*, jclass, jint amount) {
    UserData* user = UserData::getInstance();
    // The amount is added first so that the result does not hang on what the profile held before.
    user->addGold(amount);
    return user->subGold(amount) ? JNI_TRUE : JNI_FALSE;
}

// This and the next two start from the core's side, so a test can follow a host call out through
// the sink and back into Java.
JNIEXPORT void JNICALL Java_BridgeTestDriver_showDialog(JNIEnv*, jclass) { JniUtil::showDialog(); }

JNIEXPORT void JNICALL Java_BridgeTestDriver_phoneConsult(JNIEnv*, jclass) {
    JniUtil::clickPhoneConsult();
}

// Texts a player may type: an emoji (four UTF-8 bytes) and a stray byte.
JNIEXPORT void JNICALL Java_BridgeTestDriver_sendUnusualFeedback(JNIEnv*, jclass) {
    // The second literal is split because a hex escape takes every hex digit that follows:
    // unsplit, the b of "byte" would join \xFF. On the Java side the stray byte becomes U+FFFD.
    JniUtil::clickFeedback("\xF0\x9F\x9A\x80 555", "bad\xFF" "byte");
}

// Takes the game down in reverse dependence; without a game it does nothing.
JNIEXPORT void JNICALL Java_BridgeTestDriver_stopGame(JNIEnv*, jclass) {
    if (!g_game) return;
    ChannelMsgDispatcher* dispatcher = ChannelMsgDispatcher::getInstance();
    // The timer's callback holds a bare pointer to the dispatcher, so it is removed while the
    // dispatcher still exists.
    engine::Runtime::getInstance()->getScheduler()->unschedule("ChannelMsgDispatcher::loop",
                                                               dispatcher);
    ChannelMsgDispatcher::destroyInstance();
    UserData::destroyInstance();
    // The runner was built on the runtime's pointer and must go before the runtime does.
    g_game->runner.reset();
    engine::Runtime::destroyInstance();
    // Removed after the runtime, so bridge messages logged during its shutdown are still noted,
    // but before g_game is deleted, because the sink writes into it.
    engine::removeLogSink(g_game->logSink);
    delete g_game;
    // Lets a later startGame begin afresh in the same JVM.
    g_game = nullptr;
}

}  // extern "C"
