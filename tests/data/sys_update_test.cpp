// The data update against a loopback server: good files are installed and redirect the
// loader; failed, garbage, truncated and slow downloads leave the shipped copy in use; names
// that are not data files are never requested or written; `done` comes once per good run.

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

#include "data/DataFixture.h"
#include "data/Sys.h"
#include "data/SysLoader.h"
#include "data/SysUpdate.h"
#include "engine/app/Runtime.h"
#include "engine/base/Log.h"
#include "engine/io/Files.h"
#include "engine/io/Plist.h"
#include "engine/net/HttpClient.h"
#include "support/LoopbackHttpServer.h"

namespace {

using namespace std::chrono_literals;
using namespace datatest;
using bwtest::HttpReply;
using bwtest::LoopbackHttpServer;

// The paths here and in dataPath() are what the server routes and request counts are keyed on, so
// they must match what SysUpdate appends to the base URL. With a different path a good reply would
// never be found and the counts would stay at zero.
const std::string kList = "/blazewingskyraid/export/sys_files.json";
std::string dataPath(const std::string& name) { return "/blazewingskyraid/data/" + name; }

// The defaults give a prompt, well-formed answer. A test passes delayMs to make it late, or kind
// to break it on the wire while status and body stay good.
HttpReply reply(int status, std::string body, int delayMs = 0, HttpReply::Kind kind = HttpReply::Kind::Normal) {
    HttpReply r;
    r.status = status;
    r.body = std::move(body);
    r.delayMs = delayMs;
    r.kind = kind;
    return r;
}

// One row with id 1. The name marks the copy: heroNameFromLoader() reads it back, so a test can
// tell which file the loader really used.
std::string heroTable(const std::string& heroName) {
    engine::ValueList rows{Value(ValueMap{{"id", Value(1)}, {"name", Value(heroName)}})};
    return engine::plist::serialize(Value(rows));
}

// A valid table with no rows, which the update accepts. It serves files whose content does not
// matter to the test.
std::string emptyTable() { return engine::plist::serialize(Value(ValueList{})); }

// SysUpdate, Files and Runtime are process-wide, so the fixture points them at its own server and
// scratch folders and puts them back afterwards. Tests set routes first, then run the update, then
// look at SysUpdate, the disk, the log and the server's request counts.
class SysUpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(server_.isListening());
        std::filesystem::create_directories(resources_.path() / "data");
        // The unnamed stream is closed at the end of the statement, so the shipped table is
        // complete on disk before anything loads it.
        std::ofstream(resources_.path() / "data" / "sys_heros.xml") << heroTable("Shipped");
        engine::Files& files = engine::Files::instance();
        // The old paths have to be read before the next lines replace them, since TearDown()
        // restores from these copies.
        previousRoot_ = files.getResourceRoot();
        previousWritable_ = files.getWritablePath();
        files.setResourceRoot(resources_.str());
        files.setWritablePath(writable_.str());
        client_ = std::make_unique<engine::HttpClient>(4);
        // What an earlier test left in the static state goes first; the client and address for
        // this test are set after it.
        SysUpdate::reset();
        // SysUpdate gets a plain pointer and client_ stays the owner, so the client has to live
        // for as long as an update may run.
        SysUpdate::setHttpClient(client_.get());
        SysUpdate::setBaseUrl(server_.baseUrl());
        // The sink captures this, so TearDown() must remove it before the fixture is destroyed.
        // Lines still reach log_ with stderr output turned off.
        logSink_ = engine::addLogSink([this](const std::string& line) { log_.push_back(line); });
        engine::setLogToStderr(false);
    }
    void TearDown() override {
        engine::setLogToStderr(true);
        engine::removeLogSink(logSink_);
        client_.reset();
        SysUpdate::reset();
        engine::Runtime::destroyInstance();
        engine::Files::instance().setResourceRoot(previousRoot_);
        if (!previousWritable_.empty()) engine::Files::instance().setWritablePath(previousWritable_);
    }

    void serveList(const std::string& json) { server_.setRoute(kList, reply(200, json)); }
    void serveFile(const std::string& name, HttpReply reply) { server_.setRoute(dataPath(name), std::move(reply)); }

    // Runs frames until every request sent has been answered and delivered.
    void runUntilSettled(std::chrono::milliseconds limit = 8000ms) {
        auto until = std::chrono::steady_clock::now() + limit;
        // A single quiet frame could be the gap between the list's answer and the file requests
        // that follow from it, so 20 in a row are needed. One busy frame sets the count back to
        // zero. Reaching the time limit is not reported here; the caller's own checks have to
        // notice it.
        int quietFrames = 0;
        while (std::chrono::steady_clock::now() < until && quietFrames < 20) {
            engine::Runtime::getInstance()->mainLoop(1.0 / 60.0);
            quietFrames = client_->getPendingCount() == 0 &&
                                  engine::Runtime::getInstance()->getGameThreadQueue().empty()
                              ? quietFrames + 1
                              : 0;
            // The network works in real time while the frames are stepped, so the loop has to give
            // it time. The 20 quiet frames thus span at least 40 ms.
            std::this_thread::sleep_for(2ms);
        }
    }
    // Returns how often `done` came. The callback holds a reference to the local count, so the run
    // must have settled before this returns.
    int runUpdate() {
        int calls = 0;
        SysUpdate::updateFiles([&calls] { ++calls; });
        runUntilSettled();
        return calls;
    }
    // checkUpdate() answers with a path in the writable folder for a file the update put in place,
    // and with data/ plus the name otherwise. This compares the paths only and does not look at
    // the disk.
    bool installed(const std::string& name) const {
        return SysUpdate::checkUpdate(name) == engine::Files::instance().getWritablePath() + name;
    }
    // Searches for a part of a line in everything logged since SetUp(), so in a test with several
    // runs a match may come from any of them.
    bool logged(const std::string& part) const {
        for (const auto& l : log_) {
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }
    // Goes through the real loader instead of asking SysUpdate, which proves that the redirect
    // takes effect. It loads afresh on each call, and a table without heroes gives an empty
    // string.
    std::string heroNameFromLoader() {
        SysHandle sys(Sys::load([](const std::string& name) { return loadSysFile(name); }));
        return sys->getHeroList().empty() ? "" : sys->getHeroList()[0]->name;
    }

    LoopbackHttpServer server_;
    ScratchDir resources_, writable_;
    std::unique_ptr<engine::HttpClient> client_;
    std::string previousRoot_, previousWritable_;
    std::vector<std::string> log_;
    int logSink_ = 0;
};

TEST_F(SysUpdateTest, GoodFilesAreInstalledAndDoneComesOnceAfterTheLast) {
    serveList(R"(["sys_heros.xml", "sys_maps.xml", "sys_teams.xml"])");
    // The first listed file answers last.
    serveFile("sys_heros.xml", reply(200, heroTable("Updated"), 400));
    serveFile("sys_maps.xml", reply(200, emptyTable()));
    serveFile("sys_teams.xml", reply(200, emptyTable()));
    // Fixes the starting point: without it, "Updated" further down would not show that the update
    // made the change.
    EXPECT_EQ(heroNameFromLoader(), "Shipped");

    int calls = 0;
    // runUpdate() is not used because the counter has to be read at the moment `done` comes. With
    // sys_heros.xml held back for 400 ms, a `done` sent too early would see a count below 3.
    SysUpdate::updateFiles([&calls] {
        ++calls;
        EXPECT_EQ(SysUpdate::counter.load(), 3);
    });
    runUntilSettled();

    EXPECT_EQ(calls, 1);
    // The order is that of the list, not of the answers, since the first name is answered last.
    EXPECT_EQ(SysUpdate::updateList, (std::vector<std::string>{"sys_heros.xml", "sys_maps.xml", "sys_teams.xml"}));
    for (const char* name : {"sys_heros.xml", "sys_maps.xml", "sys_teams.xml"}) EXPECT_TRUE(installed(name)) << name;
    // A name missing from the list keeps its shipped path.
    EXPECT_EQ(SysUpdate::checkUpdate("sys_monsters.xml"), "data/sys_monsters.xml");
    EXPECT_EQ(heroNameFromLoader(), "Updated");
    // The temporary download name must be gone once the file is installed.
    EXPECT_FALSE(std::filesystem::exists(writable_.path() / "sys_heros.xml.download"));
}

TEST_F(SysUpdateTest, FailedAndInvalidDownloadsKeepTheShippedCopy) {
    serveList(R"(["sys_heros.xml", "sys_monsters.xml", "sys_actions.xml", "sys_skills.xml",
                  "sys_buffs.xml", "sys_shakes.xml", "sys_models.xml"])");
    // The body is a perfectly good table, so only the status can be the reason to refuse it.
    serveFile("sys_heros.xml", reply(404, heroTable("Not found page")));
    serveFile("sys_monsters.xml", reply(500, "oops"));
    // The status is 200 and the content was valid before the cut, so the short body itself has to
    // be noticed.
    serveFile("sys_actions.xml", reply(200, heroTable("Cut"), 0, HttpReply::Kind::TruncatedBody));
    serveFile("sys_skills.xml", reply(200, "<html>captive portal</html>"));
    // This one and the next are well-formed plists of the wrong shape: a map where the list of
    // rows belongs, then a list whose row is a number instead of a map.
    serveFile("sys_buffs.xml", reply(200, engine::plist::serialize(Value(ValueMap{{"a", Value(1)}}))));
    serveFile("sys_shakes.xml", reply(200, engine::plist::serialize(Value(ValueList{Value(3)}))));
    // The one good file comes last in the list and must still be installed, so a failure does not
    // end the run for the others.
    serveFile("sys_models.xml", reply(200, emptyTable()));
    // A copy left by an earlier run is not used unless this run installs it.
    std::ofstream(writable_.path() / "sys_heros.xml") << heroTable("Stale");

    EXPECT_EQ(runUpdate(), 0) << "a run with a failure does not report done";
    for (const char* name : {"sys_heros.xml", "sys_monsters.xml", "sys_actions.xml", "sys_skills.xml",
                             "sys_buffs.xml", "sys_shakes.xml"}) {
        EXPECT_EQ(SysUpdate::checkUpdate(name), std::string("data/") + name) << name;
    }
    EXPECT_TRUE(installed("sys_models.xml"));
    // The stale table lies in the writable folder under the right name, yet the loader must go on
    // reading the shipped one.
    EXPECT_EQ(heroNameFromLoader(), "Shipped");
    std::string stale;
    ASSERT_TRUE(engine::Files::instance().readText((writable_.path() / "sys_heros.xml").string(), stale));
    EXPECT_NE(stale.find("Stale"), std::string::npos) << "a failed download does not overwrite";
    EXPECT_FALSE(std::filesystem::exists(writable_.path() / "sys_skills.xml"));
    EXPECT_FALSE(std::filesystem::exists(writable_.path() / "sys_skills.xml.download"));
    // Only sys_models.xml of the seven names was installed, so the counter stops at 1 and `done`
    // is not called.
    EXPECT_EQ(SysUpdate::counter.load(), 1);
    EXPECT_TRUE(logged("!!! Network Error !!!  404:"));
    EXPECT_TRUE(logged("!!! Network Error !!!  500:"));
}

// A table the loader would have to clamp is refused whole, with one line naming the value; an
// in-range one beside it is installed.
TEST_F(SysUpdateTest, ATableWithAnOutOfRangeValueKeepsTheShippedCopy) {
    serveList(R"(["sys_heros.xml", "sys_teams.xml"])");
    // 2147483600 still fits a signed 32-bit integer, whose maximum is 2147483647, so reading the
    // number succeeds and only the range check can refuse the table.
    serveFile("sys_heros.xml", reply(200, engine::plist::serialize(Value(ValueList{Value(ValueMap{
                                             {"id", Value(1)}, {"name", Value("Huge")},
                                             {"hpBase", Value(2147483600)}})}))));
    serveFile("sys_teams.xml", reply(200, engine::plist::serialize(Value(ValueList{
                                             Value(ValueMap{{"id", Value(5)}, {"cnt", Value(1000)}})}))));
    EXPECT_EQ(runUpdate(), 0);
    EXPECT_FALSE(installed("sys_heros.xml"));
    EXPECT_TRUE(installed("sys_teams.xml"));
    EXPECT_EQ(heroNameFromLoader(), "Shipped");
    EXPECT_FALSE(std::filesystem::exists(writable_.path() / "sys_heros.xml"));
    EXPECT_FALSE(std::filesystem::exists(writable_.path() / "sys_heros.xml.download"));
    int lines = 0;
    // Each comparison adds 0 or 1, which counts the lines about this file. Exactly one is allowed,
    // so a second message for the same refusal fails the test.
    for (const auto& line : log_) lines += line.find("SysUpdate: sys_heros.xml") != std::string::npos;
    EXPECT_EQ(lines, 1);
    EXPECT_TRUE(logged("SysUpdate: sys_heros.xml has hpBase 2147483600 (id 1) outside 0..1000000000, kept the current copy"));
}

TEST_F(SysUpdateTest, NamesThatAreNotDataFilesAreNeverRequestedOrWritten) {
    // Mixes a path that climbs out of the folder, a plain name that is no table, an absolute path,
    // a duplicate, a number and a name in the wrong case. Only sys_heros.xml may remain, and only
    // once.
    serveList(R"(["../user.xml", "user.xml", "/etc/passwd", "sys_heros.xml", "sys_heros.xml", 7, "SYS_MAPS.XML"])");
    serveFile("sys_heros.xml", reply(200, heroTable("Updated")));
    // The refused names get working routes too, so a request for one of them would succeed and
    // could leave a file behind for the checks below to find.
    for (const char* bad : {"../user.xml", "user.xml", "/etc/passwd", "SYS_MAPS.XML"})
        serveFile(bad, reply(200, heroTable("Evil")));

    EXPECT_EQ(runUpdate(), 1) << "done counts the accepted names only";
    EXPECT_EQ(SysUpdate::updateList, (std::vector<std::string>{"sys_heros.xml"}));
    EXPECT_EQ(server_.requestCount(dataPath("sys_heros.xml")), 1u);
    // The total also counts requests to paths without a route, which a count per path would miss.
    EXPECT_EQ(server_.requestCount(), 2u) << "the list and one file";
    EXPECT_FALSE(std::filesystem::exists(writable_.path() / "user.xml"));
    // This is where "../user.xml" would land if it were joined to the writable folder.
    EXPECT_FALSE(std::filesystem::exists(writable_.path().parent_path() / "user.xml"));
    EXPECT_EQ(SysUpdate::checkUpdate("user.xml"), "data/user.xml");
    EXPECT_TRUE(logged("\"../user.xml\""));
    EXPECT_TRUE(logged("\"/etc/passwd\""));
}

TEST_F(SysUpdateTest, ASlowReplyPastTheTimeLimitFails) {
    SysUpdate::setTimeouts(2, 0.4);
    serveList(R"(["sys_heros.xml", "sys_maps.xml"])");
    // The answer is held back for 2 s against a limit of 0.4 s, while sys_maps.xml answers at once
    // and must not be dragged down with it.
    serveFile("sys_heros.xml", reply(200, heroTable("Late"), 2000));
    serveFile("sys_maps.xml", reply(200, emptyTable()));
    EXPECT_EQ(runUpdate(), 0);
    EXPECT_FALSE(installed("sys_heros.xml"));
    EXPECT_TRUE(installed("sys_maps.xml"));
    // The status is 0 because no HTTP answer had arrived when the request was given up.
    EXPECT_TRUE(logged("!!! Network Error !!!  0:"));
}

TEST_F(SysUpdateTest, ListProblemsStopTheRun) {
    struct Case {
        const char* what;
        HttpReply list;
    };
    // The 404 carries a usable list and the object has one inside it, so neither may be used just
    // because names can be found in the body.
    const Case cases[] = {
        {"404", reply(404, "[\"sys_heros.xml\"]")},
        {"not JSON", reply(200, "sys_heros.xml")},
        {"not an array", reply(200, "{\"files\": [\"sys_heros.xml\"]}")},
        {"no reply", reply(200, "", 0, HttpReply::Kind::CloseWithoutReply)},
    };
    // The file itself can be fetched, so if it is not installed, the list is what stopped the run.
    serveFile("sys_heros.xml", reply(200, heroTable("Updated")));
    for (const Case& c : cases) {
        server_.setRoute(kList, c.list);
        EXPECT_EQ(runUpdate(), 0) << c.what;
        EXPECT_FALSE(installed("sys_heros.xml")) << c.what;
    }
    // The server's count runs on through the four cases, so one check at the end covers them all.
    EXPECT_EQ(server_.requestCount(dataPath("sys_heros.xml")), 0u);
}

TEST_F(SysUpdateTest, AnEmptyUrlSendsNothing) {
    SysUpdate::setBaseUrl("");
    serveList(R"(["sys_heros.xml"])");
    bool listed = false;
    // The list is asked for directly and then through updateFiles() inside runUpdate(), which also
    // runs the frames in which either callback could come. Neither may be called.
    SysUpdate::loadUpdateList([&] { listed = true; });
    EXPECT_EQ(runUpdate(), 0);
    EXPECT_FALSE(listed);
    EXPECT_EQ(server_.requestCount(), 0u);
    EXPECT_EQ(SysUpdate::getBaseUrl(), "");
}

TEST_F(SysUpdateTest, AnEmptyListIsDoneAtOnce) {
    serveList("[]");
    // With nothing to fetch there is no last file to trigger `done`, yet the run counts as good.
    // The failed lists above give 0 instead.
    EXPECT_EQ(runUpdate(), 1);
    EXPECT_TRUE(SysUpdate::updateList.empty());
}

TEST_F(SysUpdateTest, ASecondRunCountsAfresh) {
    serveList(R"(["sys_heros.xml", "sys_maps.xml"])");
    serveFile("sys_heros.xml", reply(200, heroTable("First")));
    serveFile("sys_maps.xml", reply(500, ""));
    EXPECT_EQ(runUpdate(), 0);
    EXPECT_EQ(SysUpdate::counter.load(), 1);

    serveFile("sys_heros.xml", reply(200, "garbage"));
    serveFile("sys_maps.xml", reply(200, emptyTable()));
    EXPECT_EQ(runUpdate(), 0) << "the garbage copy fails this run";
    // An installed copy outlasts a later failed run in the same process, unlike the stale file
    // above, which no run had installed.
    EXPECT_EQ(heroNameFromLoader(), "First") << "and the copy installed earlier in this run stays";

    serveFile("sys_heros.xml", reply(200, heroTable("Second")));
    EXPECT_EQ(runUpdate(), 1);
    // The three runs installed 1, 1 and 2 files. A counter that was not set back at the start of a
    // run would show 4 here.
    EXPECT_EQ(SysUpdate::counter.load(), 2);
    EXPECT_EQ(heroNameFromLoader(), "Second");
}

}  // namespace
