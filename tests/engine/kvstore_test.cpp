/*
 * Exercises the integer store against a real folder, with `reset()` standing in for the end of one
 * process and the start of the next. Each test points the global writable path at a fresh
 * temporary folder, so what the store saves can be listed, read or damaged directly. The store and
 * `Files` are process-wide singletons, so the fixture resets the store on the way in and on the
 * way out.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/KeyValueStore.h"
#include "engine/io/Plist.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;
using engine::Files;
using engine::KeyValueStore;

namespace {

class KeyValueStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = bwtest::makeTempFolder("bw_kv_");
        ASSERT_FALSE(dir_.empty());
        previousWritable_ = Files::instance().getWritablePath();
        Files::instance().setWritablePath(dir_.string());
        // Must follow the path change: values held from an earlier test are dropped, and the next
        // access works in the new folder.
        store().reset();
    }
    void TearDown() override {
        // `Files` outlives the fixture, so a hook left by a test that stopped early would make
        // later tests fail too.
        Files::instance().setFaultHook(nullptr);
        store().reset();
        if (!previousWritable_.empty()) Files::instance().setWritablePath(previousWritable_);
        // With an error code passed in, a failed removal is not thrown out of the teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    static KeyValueStore& store() { return KeyValueStore::instance(); }
    std::vector<fs::path> filesInFolder() const {
        std::vector<fs::path> out;
        for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path());
        return out;
    }

    fs::path dir_;
    std::string previousWritable_;
};

TEST_F(KeyValueStoreTest, MissingKeysReadAsTheDefault) {
    EXPECT_EQ(store().getInteger("headIcon"), 0);
    EXPECT_EQ(store().getInteger("headIcon", 17), 17);
    EXPECT_TRUE(filesInFolder().empty());  // reading creates nothing
}

TEST_F(KeyValueStoreTest, ValuesSurviveARestart) {
    // Zero, a negative and both ends of `int`. Since `headIcon` is stored as 0 and read back with
    // a default of 99, a stored zero cannot be mistaken for a missing key.
    const std::pair<const char*, int> entries[] = {
        {"flashsaletime", 3600}, {"nowTime", 1700000000}, {"artFactIdIconId", -4}, {"headIcon", 0},
        {"max", INT_MAX}, {"min", INT_MIN}};
    for (const auto& [key, value] : entries) store().setInteger(key, value);
    store().setInteger("nowTime", 1700000123);  // overwrite

    store().reset();  // as a new process would
    for (const auto& [key, value] : entries) {
        int expected = std::string(key) == "nowTime" ? 1700000123 : value;
        EXPECT_EQ(store().getInteger(key, 99), expected) << key;
    }
    EXPECT_EQ(store().getInteger("unset", 5), 5);
}

TEST_F(KeyValueStoreTest, EverySetIsWrittenThroughAsAPropertyList) {
    store().setInteger("headIcon", 3);
    auto files = filesInFolder();
    ASSERT_EQ(files.size(), 1u);  // the store file only, no temporary left behind
    engine::ValueMap onDisk = engine::plist::readMap(files[0].string());
    EXPECT_EQ(onDisk["headIcon"].asInt(), 3);

    store().setInteger("nowTime", 8);
    onDisk = engine::plist::readMap(files[0].string());
    EXPECT_EQ(onDisk["headIcon"].asInt(), 3);
    EXPECT_EQ(onDisk["nowTime"].asInt(), 8);
}

TEST_F(KeyValueStoreTest, FailedWriteKeepsThePreviousFile) {
    store().setInteger("headIcon", 1);
    engine::setLogToStderr(false);
    std::vector<std::string> lines;
    int sink = engine::addLogSink([&](const std::string& line) { lines.push_back(line); });
    // Failing only the rename lets the new content be written but not moved into place, so memory
    // holds 2 while the file holds 1.
    Files::instance().setFaultHook([](Files::Op op, const std::string&) { return op == Files::Op::Rename; });
    store().setInteger("headIcon", 2);
    Files::instance().setFaultHook(nullptr);
    engine::removeLogSink(sink);
    engine::setLogToStderr(true);

    EXPECT_FALSE(lines.empty());
    EXPECT_EQ(store().getInteger("headIcon"), 2);  // this run keeps the value it was given
    store().reset();
    EXPECT_EQ(store().getInteger("headIcon"), 1);  // the file still holds the last good save
}

TEST_F(KeyValueStoreTest, DamagedFileReadsAsEmpty) {
    store().setInteger("headIcon", 4);
    auto files = filesInFolder();
    ASSERT_EQ(files.size(), 1u);
    // The unnamed stream closes at the end of this statement, so the cut-off text is on disk
    // before the reset.
    std::ofstream(files[0], std::ios::trunc) << "<plist><dict><key>headIcon</key>";
    store().reset();
    engine::setLogToStderr(false);
    EXPECT_EQ(store().getInteger("headIcon", -1), -1);
    engine::setLogToStderr(true);
    store().setInteger("nowTime", 6);  // a new write replaces the damaged file
    store().reset();
    EXPECT_EQ(store().getInteger("nowTime"), 6);
}

}  // namespace
