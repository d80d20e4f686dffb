/*
 * Puts the shared singletons into a known state before each test and takes them down afterwards,
 * since static state would otherwise carry over from one test to the next. SetUp points file
 * access at a fresh folder, creates a runtime and installs the tables. A test then calls listen,
 * triggers some work, drains the channel with loop and compares events_. TearDown drops the frame
 * runner before the runtime it was built on.
 */
#pragma once
// A runtime with small data tables, a profile in a folder of the test's own, and a record of
// the custom events the dispatcher raises.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "bridge/Channel.h"
#include "bridge/ChannelMsgDispatcher.h"
#include "bridge/HostEvents.h"
#include "bridge/HostSettings.h"
#include "common/JniUtil.h"
#include "data/Sys.h"
#include "engine/app/FrameRunner.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/event/EventHub.h"
#include "engine/event/TypedEvent.h"
#include "engine/io/Files.h"
#include "engine/sched/Scheduler.h"
#include "player/UserData.h"
#include "sound/SoundMgr.h"
#include "support/SingletonSwap.h"

namespace bridgetest {

using engine::ValueList;
using engine::ValueMap;

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps parallel runs of the same test apart. Parameterized suite and test
        // names contain slashes, so this can be a nested path, which create_directories builds in
        // full.
        dir_ = std::filesystem::temp_directory_path() /
               (std::string("bw_bridge_") + info->test_suite_name() + "_" + info->name() + "_" +
                std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_ / "sound");
        std::filesystem::copy_file(BW_TEST_FIXTURES "/audio/tone_500ms_mono_22050.ogg",
                                   dir_ / "sound" / "buy_success.ogg");
        UserData::destroyInstance();
        Channel::clear();
        HostSettings::reset();
        JniUtil::clearRecordedCalls();
        SoundMgr::reset();
        engine::Files::instance().setWritablePath(dir_.string() + "/");
        engine::Files::instance().addSearchPath(dir_.string());
        engine::Runtime::destroyInstance();
        runtime_ = engine::Runtime::getInstance();
        runner_ = std::make_unique<engine::FrameRunner>(runtime_);
        useTables();
        engine::setLogToStderr(false);
    }

    void TearDown() override {
        SoundMgr::reset();
        ChannelMsgDispatcher::destroyInstance();
        UserData::destroyInstance();
        Channel::clear();
        HostSettings::reset();
        // Removes the installed tables so that a later test cannot read this one's rows.
        bwtest::installSingleton<Sys>(nullptr);
        runner_.reset();
        engine::Runtime::destroyInstance();
        engine::setLogToStderr(true);
        std::error_code ignored;
        // The error_code overload reports a failed removal without throwing, so cleanup cannot
        // fail a test.
        std::filesystem::remove_all(dir_, ignored);
    }

    void useTables() {
        std::map<std::string, ValueList> t;
        t["sys_heros.xml"] = {ValueMap{{"id", 1}}, ValueMap{{"id", 2}}, ValueMap{{"id", 5}}};
        t["sys_herolevels.xml"] = {};
        // Forty levels leave room for the hero level pack test, which goes from 3 to 23.
        for (int i = 1; i <= 40; ++i) t["sys_herolevels.xml"].push_back(ValueMap{{"id", i}, {"upNeedExp", 100}});
        // Two rows share giftbagType 5, so that bag yields 300 gold and 40 gems together, while
        // type 6 yields 99 gems alone.
        t["sys_giftbags.xml"] = {
            ValueMap{{"id", 1}, {"giftbagType", 5}, {"awardType", 1}, {"awardValue", 300}},
            ValueMap{{"id", 2}, {"giftbagType", 6}, {"awardType", 2}, {"awardValue", 99}},
            ValueMap{{"id", 3}, {"giftbagType", 5}, {"awardType", 2}, {"awardValue", 40}}};
        // The expected grant is buyValue plus isPresented: 1000 + 200 = 1200 gold for pack 1 and
        // 60 + 6 = 66 gems for pack 2.
        t["sys_stores.xml"] = {
            ValueMap{{"id", 1}, {"buyType", 0}, {"buyValue", 1000}, {"isPresented", 200}},
            ValueMap{{"id", 2}, {"buyType", 1}, {"buyValue", 60}, {"isPresented", 6}}};
        // The loader holds its own copy of the map, so it does not depend on this function's
        // local. A table name that is not in the map loads as an empty list.
        bwtest::installSingleton<Sys>(Sys::load([t](const std::string& name) {
            auto it = t.find(name);
            return it == t.end() ? ValueList{} : it->second;
        }));
    }

    // Records each named event as "name payload" for the host's number events and as "name"
    // for the others (the host raises any name, without a payload).
    void listen(const std::vector<std::string>& names) {
        static const engine::TypedEvent<std::intptr_t>* const kNumbers[] = {
            &events::kLotteryResult, &events::kZpSaveAward, &events::kZpSaveUserInfo,
            &events::kFeedbackStatus, &events::kIsShowkefu};
        engine::EventHub& hub = *runtime_->getEventHub();
        for (const std::string& name : names) {
            // Names are matched by content against the typed events, and a match needs the typed
            // listener to get at the number.
            auto number = std::find_if(std::begin(kNumbers), std::end(kNumbers),
                                       [&](const auto* event) { return name == event->name(); });
            if (number != std::end(kNumbers)) {
                // The name is captured by value because the listener runs long after the loop
                // variable is gone.
                engine::listen(hub, **number, [this, name](std::intptr_t n) {
                    events_.push_back(name + " " + std::to_string(n));
                });
            } else {
                hub.addCustomListener(
                    name, [this, name](engine::CustomEvent&) { events_.push_back(name); });
            }
        }
    }

    void loop() { ChannelMsgDispatcher::getInstance()->loop(0.1f); }
    UserData* user() { return UserData::getInstance(); }

    std::filesystem::path dir_;
    engine::Runtime* runtime_ = nullptr;
    std::unique_ptr<engine::FrameRunner> runner_;
    std::vector<std::string> events_;
};

}  // namespace bridgetest
