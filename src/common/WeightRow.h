#pragma once
// Weighted random choice on the shared generator.

#include <cstdint>
#include <vector>

struct WeightRow {
    WeightRow(int32_t value, int32_t weight) : value(value), weight(weight) {}
    int32_t value;
    int32_t weight;  // 0 or more; a negative weight counts as 0
};

// The value of one row, drawn with probability proportional to its weight; 0 when there is
// nothing to draw from (no rows, or no positive weight).
int getWeightIndex(const std::vector<WeightRow>& rows);
