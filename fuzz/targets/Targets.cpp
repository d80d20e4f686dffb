/*
 * Pairs the name of each fuzz target with the function that runs one input through it.
 */
#include "fuzz/FuzzTargets.h"

namespace bwfuzz {

const Target kTargets[8] = {
    {"plist", plistReader}, {"layout", layoutLoader},     {"json", jsonWrapper},
    {"save", saveLoader},   {"reply", registrationReply}, {"updatelist", updateList},
    {"recording", recordingReader}, {"battle", battleFromTables},
};

}  // namespace bwfuzz
