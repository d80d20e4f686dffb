/*
 * Adds up the weights, draws a number below that total and walks the rows until the running sum
 * passes it.
 */
#include "common/WeightRow.h"

#include <algorithm>

#include "engine/base/Random.h"

namespace {

int64_t weightOf(const WeightRow& row) {
    return std::max<int64_t>(row.weight, 0);
}

// Uniform in [0, total - 1] by rejection; for a total within 32 bits this is the shared
// generator's own uniform draw.
int64_t drawBelow(int64_t total) {
    engine::Random& random = engine::Random::shared();
    if (total <= 0xffffffffLL)
        return random.randomInt(0, static_cast<int>(total - 1)) & 0xffffffffLL;
    const uint64_t count = static_cast<uint64_t>(total);
    // Each result owns scaling raw values; a draw at or above limit would divide to total or more,
    // so it is repeated.
    const uint64_t scaling = UINT64_MAX / count;
    const uint64_t limit = count * scaling;
    uint64_t draw;
    do {
        draw = (static_cast<uint64_t>(random.nextRaw()) << 32) | random.nextRaw();
    } while (draw >= limit);
    return static_cast<int64_t>(draw / scaling);
}

}  // namespace

int getWeightIndex(const std::vector<WeightRow>& rows) {
    int64_t total = 0;
    for (const WeightRow& row : rows) total += weightOf(row);
    if (total <= 0) return 0;
    const int64_t r = drawBelow(total);
    int64_t sum = 0;
    for (const WeightRow& row : rows) {
        sum += weightOf(row);
        // Weights 2 and 3 give r 0 to 4: 0 and 1 take the first row, 2 to 4 the second.
        if (sum >= r + 1) return row.value;
    }
    return 0;
}
