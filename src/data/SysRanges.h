#pragma once
// The value range of every numeric field of the data tables: the one description the loader
// clamps with, the content checker reports against and the data update refuses by (the limits
// are listed in content/README.md, "Value ranges of the tables").
//
// The limits fit the game's arithmetic: hit points, attack, defence and amounts of money up to
// 10^9, levels up to 9999, a spawn row's count up to 1000, times up to an hour (a week for
// the long timers), so that every sum and product the game forms of in-range values fits a
// 64-bit integer and is saturated where it is stored in an int. Every range holds 0, the value
// a missing key reads as, and every value the shipped tables use.

#include <cstddef>
#include <string>
#include <vector>

#include "engine/base/Value.h"

namespace sysdata {

struct FieldRange {
    const char* field;
    double low;
    double high;
};

// The numeric fields of a data file with their ranges; empty for a name that is not a data file.
const std::vector<FieldRange>& fieldRanges(const std::string& fileName);

// One value outside its field's range; `row` counts from 0 in file order.
struct OutOfRange {
    std::string field;
    std::size_t row = 0;
    double value = 0;
    double low = 0;
    double high = 0;
};

// Every out-of-range value of a table's records, in row then field order. A value that is no
// number at all (text that does not read as one) reads as 0 and is never out of range.
std::vector<OutOfRange> findOutOfRange(const std::string& fileName, const engine::ValueList& rows);

// Clamps every out-of-range value in place into its range (NaN becomes 0) and logs one line per
// field, naming the first row and the number of rows clamped. Returns the values clamped.
std::size_t clampToRanges(const std::string& fileName, engine::ValueList& rows);

// A value as the lines that name it show it: whole numbers in full, others as %g.
std::string numberText(double value);

// "id 7" when the row has an id, else "row 3" (from 1), for the lines that name a row.
std::string rowName(const engine::ValueList& rows, std::size_t row);

}  // namespace sysdata
