// Account registration: one signed request per start while the profile has no uid.

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cctype>
#include <string>

#include "common/Clock.h"
#include "common/MD5.h"
#include "engine/app/Runtime.h"
#include "engine/base/JsonDepth.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "player/UserData.h"

#ifndef BW_ACCOUNT_SIGN_PHRASE
#error "BW_ACCOUNT_SIGN_PHRASE must be set by the build"
#endif
#ifndef BW_ACCOUNT_SERVER_URL
// With no server from the build or the runtime setting, accountServer() returns an empty text and
// initUid() leaves before it builds a request.
#define BW_ACCOUNT_SERVER_URL ""
#endif

// In seconds, read when initUid() builds a request, so a new value applies from the next request
// on.
double UserData::registrationTimeout = 10;

namespace {

constexpr double kConnectTimeout = 3;
constexpr std::size_t kMaxIdLength = 64;
// A real reply is a few dozen bytes; anything much longer is not worth parsing.
constexpr std::size_t kMaxReplyLength = 64 * 1024;

// The runtime setting (from the desktop program) wins over the build setting.
std::string accountServer() {
    std::string url = BW_ACCOUNT_SERVER_URL;
    // Peeks instead of creating: without a running runtime the build setting stands alone.
    if (engine::Runtime* runtime = engine::Runtime::peekInstance())
        url = runtime->getSetting("account_server", url);
    return url;
}

// Form-encodes a value; the nickname is generated, but nothing unencoded goes on the wire.
std::string formEncode(const std::string& text) {
    static const char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        // Bytes outside this set become a percent sign and two hex digits, high half first: a
        // space, 0x20, turns into "%20". The loop variable is unsigned because isalnum() is
        // undefined for negative values and the shift must not carry a sign.
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

// A non-empty text of at most 64 printable characters; a whole number becomes its decimal text.
bool acceptId(const rapidjson::Value& value, std::string& out) {
    if (value.IsString()) {
        std::string text(value.GetString(), value.GetStringLength());
        if (text.empty() || text.size() > kMaxIdLength) return false;
        for (unsigned char c : text) {
            if (c < 0x21 || c > 0x7e) return false;
        }
        out = std::move(text);
        return true;
    }
    // Numbers skip the length check, since a 64-bit value has at most 20 characters. The unsigned
    // case below takes values above the signed range.
    if (value.IsInt64()) {
        out = std::to_string(value.GetInt64());
        return true;
    }
    if (value.IsUint64()) {
        out = std::to_string(value.GetUint64());
        return true;
    }
    return false;
}

}  // namespace

void UserData::initUid() {
    const std::string server = accountServer();
    if (server.empty()) {
        static bool told = false;
        if (!told) engine::log("UserData: no account server configured; registration skipped");
        told = true;
        return;
    }
    // One request at a time. The flag is set just before sending and cleared by the reply handler,
    // also after a network error, so a later call can try again.
    if (registering_) return;
    std::string body = "nickname=" + formEncode(nickname) + "&t=" + getTimeStamp();
    const std::string phrase = BW_ACCOUNT_SIGN_PHRASE;
    // The signature covers the encoded nickname and the time stamp exactly as sent, so it must be
    // computed before "&sig=" joins the body. Any field added later has to go in above this line.
    body += "&sig=" + MD5(phrase + body + phrase).md5();

    engine::HttpRequest request;
    request.method = engine::HttpRequest::Method::Post;
    request.url = server + "/runabout/create.php";
    request.body = std::move(body);
    request.connectTimeout = kConnectTimeout;
    request.timeout = registrationTimeout;
    registering_ = true;
    engine::HttpClient::instance().send(std::move(request), [](const engine::HttpResponse& response) {
        // The reply can arrive after destroyInstance(), so the handler captures nothing and looks
        // the profile up again.
        UserData* profile = UserData::peekInstance();
        if (!profile) return;
        profile->registering_ = false;
        if (!response.succeeded) {
            engine::log("!!! Network Error !!!  %d:%s", int(response.statusCode), response.errorText.c_str());
            return;
        }
        // Saves just when an account was taken over; a rejected reply leaves uid empty, and
        // initData() registers again at the next load.
        if (profile->applyRegistrationReply(response.bodyText())) profile->saveData();
    });
}

bool UserData::applyRegistrationReply(const std::string& body) {
    // The reply comes from the network: too long, too deep or not UTF-8 and it is not read.
    if (engine::jsonNestingDepth(body) > engine::kMaxJsonDepth) {
        engine::log("UserData: registration reply nested deeper than %zu levels; ignored",
                    engine::kMaxJsonDepth);
        return false;
    }
    if (body.size() > kMaxReplyLength) {
        engine::log("UserData: registration reply of %zu bytes is too long; ignored", body.size());
        return false;
    }
    rapidjson::Document document;
    // The iterative parser keeps its state on the heap, so nested input does not deepen the call
    // stack.
    document.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseValidateEncodingFlag>(
        body.c_str(), body.size());
    if (document.HasParseError()) {
        engine::log("UserData: registration reply is not a JSON object (%s at offset %zu)",
                    rapidjson::GetParseError_En(document.GetParseError()), document.GetErrorOffset());
        return false;
    }
    // FindMember() may be called on an object only, so this test has to come before the lookups.
    if (!document.IsObject()) {
        engine::log("UserData: registration reply is not a JSON object");
        return false;
    }
    auto code = document.FindMember("code");
    // Success is the integer 0; a missing code or the text "0" counts as a refusal.
    if (code == document.MemberEnd() || !code->value.IsInt() || code->value.GetInt() != 0) {
        engine::log("UserData: registration refused by the server");
        return false;
    }
    auto uidMember = document.FindMember("uid");
    auto ukeyMember = document.FindMember("ukey");
    std::string newUid, newUkey;
    // Both ids are checked into locals first, so a reply with a good uid and a bad ukey leaves the
    // profile's old pair untouched.
    if (uidMember == document.MemberEnd() || ukeyMember == document.MemberEnd() ||
        !acceptId(uidMember->value, newUid) || !acceptId(ukeyMember->value, newUkey)) {
        engine::log("UserData: registration reply without a usable account; ignored");
        return false;
    }
    uid = std::move(newUid);
    ukey = std::move(newUkey);
    return true;
}
