// The desktop program and the profile: a headless run leaves a repaired, hashed save file,
// a second run rotates it, and --account-server sends the registration there.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "host/Options.h"
#include "player/ProfileFixture.h"
#include "support/LoopbackHttpServer.h"

namespace {

using namespace profiletest;

int runProgram(const std::string& arguments) {
    const std::string command = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") +
                                BW_BLAZEWING_EXE + "' " + arguments + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

TEST(ProgramProfileTest, HeadlessRunsWriteAndRotateTheSaveFile) {
    TempDir dir;
    const std::string args = "--headless --frames 200 --writable '" + dir.str() + "'";
    ASSERT_EQ(runProgram(args), 0);
    ValueMap root = readSave(dir.file("user.xml"));
    EXPECT_EQ(root["version"].asInt(), 1);
    EXPECT_EQ(root["newbieGuideCnt"].asInt(), 1010);
    EXPECT_TRUE(isDigest(root["hash"].asString()));
    ASSERT_EQ(runProgram(args), 0);
    EXPECT_TRUE(fileExists(dir.file("user.xml.bak")));
    EXPECT_FALSE(fileExists(dir.file("user.xml.tmp")));
    EXPECT_EQ(readSave(dir.file("user.xml"))["version"].asInt(), 1);
}

TEST(ProgramProfileTest, AccountServerOption) {
    const char* ok[] = {"blazewing", "--account-server", "http://127.0.0.1:8080"};
    host::ParsedOptions parsed = host::parseOptions(3, ok);
    ASSERT_EQ(parsed.status, host::ParsedOptions::Status::Run);
    EXPECT_EQ(parsed.options.accountServer, "http://127.0.0.1:8080");
    // The base URL is taken as given: a trailing "/" would double in every request path.
    for (const char* bad : {"ftp://x", "127.0.0.1", "", "http://127.0.0.1:8080/", "https://a.example//"}) {
        const char* args[] = {"blazewing", "--account-server", bad};
        EXPECT_EQ(host::parseOptions(3, args).status, host::ParsedOptions::Status::Error) << bad;
    }
    EXPECT_TRUE(host::parseOptions(1, ok).options.accountServer.empty());
}

TEST(ProgramProfileTest, ANewProfileRegistersAtTheGivenServer) {
    TempDir dir;
    bwtest::LoopbackHttpServer server;
    ASSERT_TRUE(server.isListening());
    bwtest::HttpReply reply;
    reply.body = R"({"code":0,"uid":"p42","ukey":"q42"})";
    server.setRoute("/runabout/create.php", reply);
    ASSERT_EQ(runProgram("--headless --frames 120 --writable '" + dir.str() + "' --account-server " +
                         server.url("")),
              0);
    // Headless frames run in virtual time, so the run may end before the reply is delivered;
    // the request itself must have gone to the server given.
    ASSERT_TRUE(server.waitForRequests(1, std::chrono::seconds(5)));
    EXPECT_EQ(server.requestCount("/runabout/create.php"), 1u);
    const std::string nickname = readSave(dir.file("user.xml"))["nickname"].asString();
    EXPECT_EQ(server.requests().front().body.rfind("nickname=" + nickname + "&t=", 0), 0u);
}

}  // namespace
