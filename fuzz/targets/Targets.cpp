/*
 * Pairs each fuzz entry function with the name it is listed under.
 */
#include "fuzz/FuzzTargets.h"

namespace bwfuzz {

const Target kTargets[6] = {
    {"plist", plistReader}, {"layout", layoutLoader},     {"json", jsonWrapper},
    {"save", saveLoader},   {"reply", registrationReply}, {"updatelist", updateList},
};

}  // namespace bwfuzz
