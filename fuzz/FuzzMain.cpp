// libFuzzer's entry for one target, chosen by the build (BW_FUZZ_ENTRY).
#include "fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return bwfuzz::BW_FUZZ_ENTRY(data, size);
}
