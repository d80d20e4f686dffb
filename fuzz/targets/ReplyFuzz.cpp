// The registration reply: any body either gives a usable account (printable ids of at most
// 64 characters) or leaves the profile as it was, with one log line.

#include <cstdlib>
#include <string>

#include "engine/io/Files.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/targets/Quiet.h"
#include "fuzz/targets/World.h"
#include "player/UserData.h"

namespace bwfuzz {

namespace {

bool usableId(const std::string& id) {
    if (id.empty() || id.size() > 64) return false;
    for (unsigned char c : id) {
        if (c < 0x21 || c > 0x7e) return false;
    }
    return true;
}

}  // namespace

int registrationReply(const uint8_t* data, std::size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    QuietLog quiet;
    scene();
    useTables();
    // One profile for every input, saved on a scratch folder: an accepted reply only
    // replaces the ids, which each input compares against.
    static const std::string folder = scratchFolder("reply");
    if (UserData* other = UserData::peekInstance();
        other && other->getSavePath() != folder + "user.xml")
        UserData::destroyInstance();
    if (!UserData::peekInstance()) engine::Files::instance().setWritablePath(folder);
    UserData* profile = UserData::getInstance();
    const std::string uid = profile->getUid(), ukey = profile->getUkey();
    const int before = quiet.lines();
    if (profile->applyRegistrationReply(body)) {
        if (!usableId(profile->getUid()) || !usableId(profile->getUkey())) std::abort();
    } else if (profile->getUid() != uid || profile->getUkey() != ukey ||
               quiet.lines() != before + 1) {
        std::abort();
    }
    return 0;
}

}  // namespace bwfuzz
