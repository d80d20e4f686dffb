// Account registration against a loopback server: the signed request, and what each kind of
// reply does to the profile.

#include <chrono>
#include <string>
#include <thread>

#include "common/MD5.h"
#include "engine/net/HttpClient.h"
#include "player/ProfileFixture.h"
#include "support/LoopbackHttpServer.h"

namespace {

using namespace profiletest;

// By default the reply is sent at once as an ordinary HTTP response; `delayMs` and `kind` serve
// the time-out and dropped connection tests.
bwtest::HttpReply reply(int status, std::string body, int delayMs = 0,
                        bwtest::HttpReply::Kind kind = bwtest::HttpReply::Kind::Normal) {
    bwtest::HttpReply r;
    r.status = status;
    r.body = std::move(body);
    r.delayMs = delayMs;
    r.kind = kind;
    return r;
}

// Creating the profile is what sends the request, so the server address and the reply have to be
// in place before a test first calls profile(). Replies reach the profile only when frames run,
// which waitForReplies() does.
class RegistrationTest : public ProfileTest {
protected:
    void SetUp() override {
        ProfileTest::SetUp();
        ASSERT_TRUE(server_.isListening());
        useServer(server_.url(""));
    }
    // Outstanding requests are finished first, so that no reply arrives in a later test. The
    // time-out is a static that some tests change, so it is put back to 10 here, even after a
    // failed ASSERT.
    void TearDown() override {
        waitForReplies();
        UserData::registrationTimeout = 10;
        ProfileTest::TearDown();
    }
    void useServer(const std::string& base) {
        engine::Runtime::getInstance()->setSetting("account_server", base);
    }
    // Runs frames until every request has been answered and delivered (bounded).
    void waitForReplies() {
        engine::Runtime* runtime = engine::Runtime::getInstance();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // The loop sleeps without running frames: the transfers go on by themselves, and the count
        // falls to 0 without the main loop. The steady clock keeps the limit true when the system
        // time is changed.
        while (engine::HttpClient::instance().getPendingCount() > 0 &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // An empty queue means only that the transfers have ended. These frames hand the results
        // to the profile; without them a test would read the uid before the reply was applied.
        runtime->mainLoop(1.0 / 60);
        runtime->mainLoop(1.0 / 60);
    }
    // The route is set before profile() starts the request. A test that already has a profile must
    // destroy it first, because an existing instance sends nothing new.
    UserData* registerWith(bwtest::HttpReply reply) {
        server_.setRoute("/runabout/create.php", std::move(reply));
        UserData* p = profile();
        waitForReplies();
        return p;
    }

    bwtest::LoopbackHttpServer server_;
};

TEST_F(RegistrationTest, TheRequestIsSignedWithTheConfiguredPhrase) {
    UserData* p = registerWith(reply(200, R"({"code":0,"uid":"u1","ukey":"k1"})"));
    ASSERT_EQ(server_.requestCount("/runabout/create.php"), 1u);
    const bwtest::ReceivedRequest request = server_.requests().front();
    EXPECT_EQ(request.method, "POST");
    // nickname=U1234&t=SECONDS&sig=DIGEST, signed over everything before "&sig=".
    const std::string& body = request.body;
    const auto sigAt = body.find("&sig=");
    const auto timeAt = body.find("&t=");
    // The order matters as well as the presence: the lengths below are unsigned differences and
    // would wrap round if "&t=" came after "&sig=".
    ASSERT_TRUE(sigAt != std::string::npos && timeAt != std::string::npos && timeAt < sigAt) << body;
    // For "nickname=U1234&t=1700000000&sig=..." timeAt is 14 and sigAt is 27. The nickname is the
    // 14 - 9 = 5 characters from 9, the seconds are the 27 - 14 - 3 = 10 characters from 17, and
    // the signature starts at 32.
    const std::string signedPart = body.substr(0, sigAt);
    const std::string signature = body.substr(sigAt + 5);
    const std::string seconds = body.substr(timeAt + 3, sigAt - timeAt - 3);
    ASSERT_EQ(body.rfind("nickname=", 0), 0u);
    EXPECT_EQ(body.substr(9, timeAt - 9), p->getNickname());
    EXPECT_TRUE(isNewNickname(p->getNickname()));
    // Fatal, because std::stoll below throws on a text that does not start with a number.
    ASSERT_TRUE(allOf(seconds, "0123456789")) << body;
    EXPECT_TRUE(isDigest(signature));
    const std::string phrase = BW_ACCOUNT_SIGN_PHRASE;
    EXPECT_EQ(phrase.size(), 26u);
    // The phrase stands on both sides of the signed text and is not itself sent in it. Changing
    // the order, or including "&sig=", gives another digest.
    EXPECT_EQ(signature, MD5(phrase + signedPart + phrase).md5());
    const long long sent = std::stoll(seconds);
    // The minute of tolerance allows for a slow machine, yet a time in milliseconds would still
    // fail.
    EXPECT_LE(std::llabs(sent - static_cast<long long>(std::time(nullptr))), 60);
}

TEST_F(RegistrationTest, RepliesAndWhatTheyLeave) {
    // The 50 MB reply is judged by its size: on a busy machine its transfer alone can outlast
    // the usual time-out, which a test of its own covers.
    UserData::registrationTimeout = 120;
    const std::string tooLong(65, 'a');
    // A valid account left open after the comma. The bodies built from it carry a good code, uid
    // and ukey, so a refusal can only come from what is appended.
    const std::string account = R"({"code":0,"uid":"u1","ukey":"k1",)";
    // The brackets balance, so depth is the only objection: a parser that recursed once per level
    // could run out of stack here.
    const std::string deep = account + R"("x":)" + std::string(1000000, '[') + std::string(1000000, ']') + "}";
    const std::string huge = account + R"("pad":")" + std::string(50 << 20, 'p') + "\"}";
    // An ordinary literal, since a raw one would keep the hex escapes as text instead of turning
    // them into bytes.
    const std::string notUtf8 = account + "\"nick\":\"\xff\xfe\xc0\xaf\"}";
    // `log` is a part of the one line expected in the log, or nullptr for no check. The numeric
    // uid 4294967296 is 2 to the 32nd, so it shows that no 32-bit conversion cuts it; a code of
    // "0" as text does not count as 0.
    const struct {
        const char* name;
        bwtest::HttpReply reply;
        const char* uid;  // "" when the profile stays unregistered
        const char* ukey;
        const char* log;
    } cases[] = {
        {"success", reply(200, R"({"code":0,"uid":"u1","ukey":"k1"})"), "u1", "k1", nullptr},
        {"numeric uid", reply(200, R"({"code":0,"uid":4294967296,"ukey":"k2"})"), "4294967296", "k2", nullptr},
        {"code not 0", reply(200, R"({"code":3,"uid":"u1","ukey":"k1"})"), "", "", "refused"},
        {"code as text", reply(200, R"({"code":"0","uid":"u1","ukey":"k1"})"), "", "", "refused"},
        {"garbage body", reply(200, "<html>oops</html>"), "", "", "not a JSON object"},
        {"empty uid", reply(200, R"({"code":0,"uid":"","ukey":"k1"})"), "", "", "usable account"},
        {"uid too long", reply(200, R"({"code":0,"uid":")" + tooLong + R"(","ukey":"k1"})"), "", "", "usable account"},
        {"uid with a blank", reply(200, R"({"code":0,"uid":"a b","ukey":"k1"})"), "", "", "usable account"},
        {"ukey missing", reply(200, R"({"code":0,"uid":"u1"})"), "", "", "usable account"},
        {"server error", reply(500, R"({"code":0,"uid":"u1","ukey":"k1"})"), "", "", "!!! Network Error !!!  500:"},
        {"nested a million levels", reply(200, deep), "", "", "nested deeper than 256 levels"},
        {"50 MB", reply(200, huge), "", "", "too long"},
        {"not UTF-8", reply(200, notUtf8), "", "", "not a JSON object"},
        {"closed without reply", reply(200, "", 0, bwtest::HttpReply::Kind::CloseWithoutReply), "", "", "!!! Network Error !!!  0:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The old instance has to go first, or profile() would return it and send no request.
        UserData::destroyInstance();
        // The backup is removed too: the account registered by an earlier case could otherwise be
        // restored from it. Removing a file that does not exist is no error.
        for (const char* suffix : {"", ".bak"}) std::filesystem::remove(mainFile() + suffix);
        logLines_.clear();
        UserData* p = registerWith(c.reply);
        EXPECT_EQ(p->getUid(), c.uid);
        EXPECT_EQ(p->getUkey(), c.ukey);
        // A registration that worked is saved at once.
        EXPECT_EQ(readSave(mainFile())["uid"].asString(), c.uid);
        if (c.log) {
            EXPECT_EQ(countLog(c.log), 1) << c.log;
        }
    }
}

TEST_F(RegistrationTest, ARegisteredProfileDoesNotRegisterAgain) {
    UserData* p = registerWith(reply(200, R"({"code":0,"uid":"u9","ukey":"k9"})"));
    const std::string nickname = p->getNickname();
    UserData::destroyInstance();
    p = profile();
    waitForReplies();
    // Counts requests over both starts: the one from the first start, and none from the second,
    // which finds the uid in the saved file.
    EXPECT_EQ(server_.requestCount(), 1u);
    EXPECT_EQ(p->getNickname(), nickname);
    EXPECT_EQ(p->getUid(), "u9");
}

TEST_F(RegistrationTest, RefusedConnectionIsLoggedAndRetriedAtTheNextStart) {
    useServer("http://127.0.0.1:" + std::to_string(bwtest::LoopbackHttpServer::unusedPort()));
    UserData* p = profile();
    waitForReplies();
    EXPECT_EQ(p->getUid(), "");
    // Status 0 stands for a failure without any HTTP response, as with a connection closed early;
    // a server error logs its own status, such as 500.
    EXPECT_EQ(countLog("!!! Network Error !!!  0:"), 1);
    useServer(server_.url(""));
    // The unregistered profile is dropped so that the next profile() is a new start, which tries
    // to register again.
    UserData::destroyInstance();
    p = registerWith(reply(200, R"({"code":0,"uid":"u3","ukey":"k3"})"));
    EXPECT_EQ(p->getUid(), "u3");
}

TEST_F(RegistrationTest, AReplySlowerThanTheTimeOutIsAFailure) {
    UserData::registrationTimeout = 0.3;
    const auto start = std::chrono::steady_clock::now();
    UserData* p = registerWith(reply(200, R"({"code":0,"uid":"u1","ukey":"k1"})", 3000));
    // The limit lies below the reply's delay of 3000 ms, so passing proves that the client gave up
    // by itself, after about 0.3 s, and did not wait for the server.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(2500));
    EXPECT_EQ(p->getUid(), "");
    EXPECT_EQ(countLog("!!! Network Error !!!"), 1);
}

TEST_F(RegistrationTest, NoServerMeansNoRequest) {
    useServer("");
    UserData* p = profile();
    waitForReplies();
    EXPECT_EQ(server_.requestCount(), 0u);
    EXPECT_EQ(p->getUid(), "");
}

}  // namespace
