/*
 * Keeps the low and high limits of the numeric fields of each data file, and finds or corrects
 * values that lie outside them. findOutOfRange looks up a file's limits through fieldRanges and
 * returns its findings as plain copies. clampToRanges starts from those findings, writes a value
 * within the limits back into the rows and logs what it changed, while SysUpdate calls
 * findOutOfRange alone to refuse a download. The limits are built once and do not change
 * afterwards, so the only data altered here are the rows handed to clampToRanges. numberText and
 * rowName supply the wording of the log lines in both places.
 */
#include "data/SysRanges.h"

#include <cmath>
#include <cstdio>
#include <map>

#include "engine/base/Log.h"

namespace sysdata {

namespace {

// The limits by kind of value; content/README.md lists which field is of which kind.
constexpr double kId = 999999999;     // ids and references to other rows
// A new limit has to be a whole number: clampToRanges casts the limit to an integer for integer
// fields, so a low limit of 0.5 would be written back as 0 and still lie outside its range.
constexpr double kKind = 9999;        // types, styles, models, backgrounds, switches
// 1e9 is below 2147483647, so a clamped value still fits a 32-bit int. Two values at the limit add
// up to 2000000000 and fit as well, but three do not, so sums need a wider type. Base values start
// at 0 for hit points, attack and defence, while their step fields take the negated limit as their
// low end and may therefore lower a value.
constexpr double kStat = 1e9;         // hit points, attack, defence and their steps
constexpr double kAmount = 1e9;       // gold, gems, experience, costs, award values
constexpr double kLevel = 9999;       // levels a screen shows in four digits
// Percentages are held as 0 to 100, not as 0 to 1: a chance of one quarter is 25.
constexpr double kPercent = 100;      // chances and shares in percent
constexpr double kColour = 255;       // colour channels
constexpr double kSeconds = 3600;     // delays, durations, cool-downs, spawn spans
// 604800 is 7 * 24 * 3600, a week in seconds. The check compares the raw number and converts no
// units.
constexpr double kLongTime = 604800;  // timers counted in seconds or minutes, up to a week
constexpr double kSpawnCount = 1000;  // monsters one spawn row brings
constexpr double kCount = 100;        // hits, loops, bar segments, shots
constexpr double kRate = 1000;        // multipliers of attack, scale and speed
// Positions and offsets use this limit on both sides of 0, from -100000 to 100000, while widths
// and heights start at 0.
constexpr double kDistance = 100000;  // positions, sizes, reaches and speeds in pixels or grid cells
constexpr double kAngle = 360;        // degrees
constexpr double kWeight = 1000000;   // draw weights

using Ranges = std::vector<FieldRange>;

// File and field names are matched letter for letter, so "awardvalue" in sys_finishawards.xml is a
// different key from the "awardValue" of other tables. A field that is not listed is not checked
// at all: a new numeric column needs its entry here before it is clamped or refused. Name a field
// only once per file, because clampToRanges counts findings of a field as rows. The order of the
// fields within a file is the order in which findings of one row are reported.
const std::map<std::string, Ranges>& allRanges() {
    // Built on the first call and kept until the program ends, which is why callers may hold
    // references into it.
    static const std::map<std::string, Ranges> ranges = {
        {"sys_heros.xml",
         {{"id", 0, kId}, {"model", 0, kKind}, {"hpBase", 0, kStat}, {"hpStep", -kStat, kStat},
          {"atkBase", 0, kStat}, {"atkStep", -kStat, kStat}, {"dfsBase", 0, kStat},
          {"dfsStep", -kStat, kStat}, {"rateCRI", 0, kPercent}, {"attack", 0, kId}}},
        {"sys_artifacts.xml",
         {{"id", 0, kId}, {"model", 0, kKind}, {"atkBase", 0, kStat}, {"atkStep", -kStat, kStat},
          {"rateCRI", 0, kPercent}, {"skillId", 0, kId}, {"proper", 0, kKind},
          {"needLevel", 0, kLevel}, {"quality", 0, kKind}, {"maxLevel", 0, kLevel},
          {"atkBuff", 0, kRate}, {"attack", 0, kId}, {"costBase", 0, kAmount},
          {"costStep", -kAmount, kAmount}, {"costDiamond", 0, kAmount}}},
        {"sys_teams.xml",
         {{"mapId", 0, kId},          {"waveId", 0, kKind},
          {"weatherId", 0, kId},      {"id", 0, kId},
          {"delay", 0, kSeconds},     {"birthpointx", -kDistance, kDistance},
          {"birthpointy", -kDistance, kDistance}, {"enterx", -kDistance, kDistance},
          {"entery", -kDistance, kDistance},      {"enterroad", 0, kKind},
          {"enterspeed", -kDistance, kDistance},  {"stay", -kSeconds, kSeconds},
          {"outx", -kDistance, kDistance},        {"outy", -kDistance, kDistance},
          {"outroad", 0, kKind},      {"outspeed", -kDistance, kDistance},
          {"enemyId", 0, kId},        {"cnt", 0, kSpawnCount},
          {"offsetx", -kDistance, kDistance},     {"offsety", -kDistance, kDistance},
          {"en_offsetx", -kDistance, kDistance},  {"en_offsety", -kDistance, kDistance},
          {"ou_offsetx", -kDistance, kDistance},  {"ou_offsety", -kDistance, kDistance},
          {"span", 0, kSeconds},      {"dropId", 0, kId}}},
        {"sys_monsters.xml",
         {{"id", 0, kId}, {"model", 0, kKind}, {"modelScale", 0, kRate}, {"speed", 0, kDistance},
          {"hpBase", 0, kStat}, {"nonAttack", 0, kKind}, {"hpStep", -kStat, kStat},
          {"atkBase", 0, kStat}, {"atkStep", -kStat, kStat}, {"dfsBase", 0, kStat},
          {"dfsStep", -kStat, kStat}, {"rateCRI", 0, kPercent}, {"rankSkipPlayHurt", 0, kKind},
          {"attack", 0, kId}, {"cdTime", 0, kSeconds}, {"ai", 0, kId}, {"hpSegCnt", 0, kCount},
          {"type", 0, kKind}, {"monsterType", 0, kKind}}},
        {"sys_actions.xml", {{"id", 0, kId}, {"startSeg", 0, kId}}},
        {"sys_castskilleffects.xml",
         {{"id", 0, kId}, {"sceneScaleSpeed", 0, kRate}, {"medelScaleSpeed", 0, kRate},
          {"modelFocusingX", -kDistance, kDistance}, {"modelFocusingY", -kDistance, kDistance}}},
        {"sys_weatherinfos.xml",
         {{"id", 0, kId}, {"time", 0, kSeconds}, {"r", 0, kColour}, {"g", 0, kColour},
          {"b", 0, kColour}, {"a", 0, kColour}, {"weather", 0, kKind}}},
        {"sys_actionsegs.xml",
         {{"id", 0, kId},           {"isBidir", 0, kKind},
          {"isVisible", 0, kKind},  {"attackRange", -kDistance, kDistance},
          {"attackHeight", 0, kDistance}, {"moveDist", -kDistance, kDistance},
          {"moveTime", 0, kSeconds}, {"effectPos", 0, kKind},
          {"duration", 0, kSeconds}, {"attackInterval", 0, kSeconds},
          {"loopCnt", 0, kCount},   {"nextActionSeg", 0, kId},
          {"atkRate", 0, kRate},    {"atkExt", -kStat, kStat},
          {"castEffectId", 0, kId}, {"rangedFre_1", 0, kSeconds},
          {"rangedFre_2", 0, kSeconds}, {"trackFre_1", 0, kSeconds},
          {"trackFre_2", 0, kSeconds}, {"laserFre_1", 0, kSeconds},
          {"laserFre_2", 0, kSeconds}, {"buff", 0, kId},
          {"shake", 0, kId}}},
        {"sys_skills.xml",
         {{"id", 0, kId}, {"heroId", 0, kId}, {"monsterId", 0, kId}, {"atkRateBase", 0, kRate},
          {"atkRateStep", -kRate, kRate}, {"atkExtBase", -kStat, kStat},
          {"atkExtStep", -kStat, kStat}, {"actionId", 0, kId}, {"cdTime", 0, kSeconds},
          {"upgradeCostBase", 0, kAmount}, {"upgradeCostStep", -kAmount, kAmount},
          {"attackCnt", 0, kCount}}},
        {"sys_rangedattacks.xml",
         {{"id", 0, kId}, {"speed", 0, kDistance}, {"speedDown", -kDistance, kDistance},
          {"speedDownA", -kDistance, kDistance}, {"xplRange", 0, kDistance},
          {"hitEffects", 0, kKind}, {"attackCnt", 0, kCount}, {"attackRatio", 0, kRate},
          {"offsetx", -kDistance, kDistance}, {"offsety", -kDistance, kDistance},
          {"delivery", 0, kKind}, {"delayLaunch", 0, kSeconds}, {"delayFloat", 0, kSeconds},
          {"width", 0, kDistance}, {"height", 0, kDistance}, {"angle", -kAngle, kAngle},
          {"audioId", 0, kKind}}},
        {"sys_maps.xml",
         {{"id", 0, kId}, {"bg", 0, kKind}, {"areaId", 0, kId}, {"enemyLevel", 0, kLevel},
          {"enemySpeed", 0, kDistance}, {"bossId", 0, kId}, {"bossLevel", 0, kLevel},
          {"starHP", 0, kPercent}, {"starTime", 0, kLongTime}, {"dlgHeroEnter", 0, kId},
          {"dlgBossEnter", 0, kId}, {"dlgMapEnd", 0, kId}, {"posX", -kDistance, kDistance},
          {"posY", -kDistance, kDistance}, {"totalGold", 0, kAmount}, {"totalExp", 0, kAmount},
          {"totalEP", 0, kAmount}, {"dropGoldSeg", 0, kAmount}, {"dropGold", 0, kAmount},
          {"dropGiftId", 0, kId}, {"total_wz_pt_heroID", 0, kId},
          {"total_wz__pt_awardValue", 0, kAmount}, {"total_wz_jy_heroID", 0, kId},
          {"total_wz__jy_awardValue", 0, kAmount}}},
        {"sys_monsterais.xml", {{"id", 0, kId}}},
        {"sys_buffs.xml",
         {{"id", 0, kId}, {"type", 0, kKind}, {"val", 0, kPercent}, {"duration", 0, kSeconds}}},
        {"sys_herolevels.xml", {{"id", 0, kId}, {"upNeedExp", 0, kAmount}}},
        {"sys_models.xml",
         {{"id", 0, kId}, {"width", 0, kDistance}, {"height", 0, kDistance},
          {"remoteOffsetX", -kDistance, kDistance}, {"remoteOffsetY", -kDistance, kDistance},
          {"s_width", 0, kDistance}, {"s_height", 0, kDistance}, {"s_x", -kDistance, kDistance},
          {"s_y", -kDistance, kDistance}}},
        {"sys_shakes.xml", {{"id", 0, kId}}},
        {"sys_storydialogs.xml", {{"id", 0, kId}, {"side", 0, kKind}, {"next", 0, kId}}},
        {"sys_areas.xml", {{"id", 0, kId}}},
        {"sys_areaawards.xml",
         {{"id", 0, kId}, {"areaId", 0, kId}, {"difficulty", 0, kKind}, {"star", 0, kAmount},
          {"awardType", 0, kKind}, {"awardValue", 0, kAmount}}},
        {"sys_wenzhangs.xml",
         {{"id", 0, kId}, {"heroId", 0, kId}, {"group", 0, kKind}, {"awardType", 0, kKind},
          {"awardValue", 0, kAmount}, {"costValue", 0, kAmount}, {"lv", 0, kLevel}}},
        {"sys_expbooks.xml",
         {{"id", 0, kId}, {"value", 0, kAmount}, {"costType", 0, kKind}, {"costValue", 0, kAmount}}},
        {"sys_stores.xml",
         {{"id", 0, kId}, {"buyType", 0, kKind}, {"buyValue", 0, kAmount},
          {"isPresented", 0, kAmount}, {"posX", -kDistance, kDistance},
          {"posY", -kDistance, kDistance}, {"giftbagType", 0, kKind}}},
        {"sys_giftbags.xml",
         {{"id", 0, kId}, {"giftbagType", 0, kKind}, {"awardType", 0, kKind},
          {"awardValue", 0, kAmount}, {"posX", -kDistance, kDistance},
          {"posY", -kDistance, kDistance}}},
        {"sys_newbieguides.xml",
         {{"id", 0, kId}, {"talkPosX", -kDistance, kDistance}, {"talkPosY", -kDistance, kDistance}}},
        {"sys_giftpops.xml",
         {{"giftbagType", 0, kKind}, {"style", 0, kKind}, {"hero", 0, kId}, {"gold", 0, kAmount},
          {"gem", 0, kAmount}, {"ep", 0, kAmount}, {"book", 0, kAmount}, {"prop", 0, kAmount},
          {"extra", 0, kAmount}}},
        {"sys_finishawards.xml",
         {{"id", 0, kId}, {"mapId", 0, kId}, {"mode", 0, kKind}, {"awardType", 0, kKind},
          {"awardvalue", 0, kAmount}, {"costValue", 0, kAmount}, {"buyType", 0, kKind},
          {"weight", 0, kWeight}}},
        {"sys_soundlifecycles.xml", {{"id", 0, kId}, {"time", 0, kSeconds}}},
        {"sys_timelimitpassawards.xml",
         {{"id", 0, kId}, {"areaId", 0, kId}, {"checkId", 0, kId}, {"time", 0, kLongTime},
          {"mode", 0, kKind}}},
        {"sys_luckydraws.xml",
         {{"id", 0, kId}, {"awardType", 0, kKind}, {"awardValue", 0, kAmount},
          {"probability", 0, kWeight}}},
        {"sys_beforefightprops.xml",
         {{"id", 0, kId}, {"awardType", 0, kKind}, {"awardValue", 0, kAmount},
          {"costValue", 0, kAmount}, {"buyType", 0, kKind}}},
        {"sys_openweapongems.xml", {{"id", 0, kId}, {"heroId", 0, kId}, {"costGem", 0, kAmount}}},
        {"sys_buychips.xml", {{"id", 0, kId}, {"gem", 0, kAmount}, {"chipNum", 0, kAmount}}},
        {"sys_integralexchanges.xml",
         {{"id", 0, kId}, {"awardType", 0, kKind}, {"awardValue", 0, kAmount},
          {"costValue", 0, kAmount}}},
        {"sys_onlineawards.xml",
         {{"id", 0, kId}, {"time", 0, kLongTime}, {"awardType", 0, kKind},
          {"awardValue", 0, kAmount}}},
        {"sys_dailysignins.xml",
         {{"id", 0, kId}, {"bg", 0, kKind}, {"awardType", 0, kKind}, {"awardValue", 0, kAmount},
          {"isGiftBag", 0, kKind}}},
    };
    return ranges;
}

// A number held as a number or as text; lists, maps and null are not numbers and never out of
// range (they read as 0).
bool numberOf(const engine::Value& value, double& out) {
    // Leaves out untouched when it returns false, so the caller must test the result before using
    // the number. Text is let through because a table may hold its numbers as strings; text
    // without a number reads as 0, which every range contains.
    if (!value.isNumber() && !value.isString()) return false;
    out = value.asDouble();
    return true;
}

// Both ends belong to the range: with 0 to 100, the value 100 passes and 101 does not. NaN fails
// both comparisons and so counts as out of range, which is how it reaches the NaN case in
// clampToRanges.
bool inRange(double value, const FieldRange& range) { return value >= range.low && value <= range.high; }

}  // namespace

// An unknown file name gives an empty list instead of an error, so findOutOfRange reports nothing
// for it and clampToRanges changes nothing. The match is on the bare file name; a name with a
// folder in front is not found.
const std::vector<FieldRange>& fieldRanges(const std::string& fileName) {
    // Static because the function returns a reference, which has to outlive the call also when no
    // entry was found.
    static const Ranges none;
    const auto& ranges = allRanges();
    auto found = ranges.find(fileName);
    return found == ranges.end() ? none : found->second;
}

// Checks each row against each listed field, rows on the outside and fields on the inside.
// clampToRanges relies on this order: the first finding of a field is the one with the lowest row
// number. Rows are read as maps, so the caller must pass records; install in SysUpdate makes sure
// of that with isRecordArray first.
std::vector<OutOfRange> findOutOfRange(const std::string& fileName, const engine::ValueList& rows) {
    std::vector<OutOfRange> out;
    const Ranges& ranges = fieldRanges(fileName);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const engine::ValueMap& record = rows[i].asMap();
        for (const FieldRange& range : ranges) {
            auto found = record.find(range.field);
            double value = 0;
            // The order of the three tests matters. The missing-key test has to come before
            // found->second is touched, and numberOf has to fill value before inRange reads it. A
            // missing key is skipped, so clamping never adds a field to a record.
            if (found == record.end() || !numberOf(found->second, value) || inRange(value, range)) continue;
            // The finding takes its own copy of the name, value and limits, so it remains correct
            // after the row has been changed.
            out.push_back({range.field, i, value, range.low, range.high});
        }
    }
    return out;
}

// Works in two passes, first correcting the rows and then logging. With a range of 0 to 100, 250
// becomes 100 and -5 becomes 0. Calling it again on the same rows finds nothing more, since each
// corrected value lies within its range.
std::size_t clampToRanges(const std::string& fileName, engine::ValueList& rows) {
    const std::vector<OutOfRange> found = findOutOfRange(fileName, rows);
    for (const OutOfRange& bad : found) {
        // Row numbers from findOutOfRange stay valid here because the loop changes values only and
        // neither adds nor removes rows.
        engine::ValueMap& record = rows[bad.row].asMap();
        // NaN has to be tested first: it is not less than the low limit and would otherwise end up
        // at the high one. For the rest a single comparison is enough, because a finding that is
        // not below its range must be above it. Infinity goes to the high limit and minus infinity
        // to the low one.
        const double clamped = std::isnan(bad.value) ? 0 : bad.value < bad.low ? bad.low : bad.high;
        // The key is known to exist, as the finding was read from it, so the brackets insert
        // nothing.
        engine::Value& value = record[bad.field];
        // An integer stays an integer (every limit is whole); reals and texts become reals.
        value = value.getType() == engine::Value::Type::Int ? engine::Value(static_cast<long long>(clamped))
                                                            : engine::Value(clamped);
    }
    // One line per field: its first row, its range and how many rows it was clamped in.
    std::map<std::string, std::size_t> logged;
    for (const OutOfRange& bad : found) {
        // Later findings of a field that already has its line are skipped, which keeps a badly
        // broken table from flooding the log.
        if (logged.count(bad.field)) continue;
        std::size_t rowsClamped = 0;
        // The comparison adds 1 or 0. If hpBase is too high in rows 2, 5 and 9, the single line
        // names row 2's value and counts 3 rows.
        for (const OutOfRange& other : found) rowsClamped += other.field == bad.field;
        logged[bad.field] = rowsClamped;
        // The value shown is the one read before the clamp, kept in the finding, as the rows
        // already hold the corrected numbers at this point.
        engine::log("Sys: %s %s %s (%s) is outside %s..%s; clamped in %zu row(s)", fileName.c_str(),
                    bad.field.c_str(), numberText(bad.value).c_str(), rowName(rows, bad.row).c_str(),
                    numberText(bad.low).c_str(), numberText(bad.high).c_str(), rowsClamped);
    }
    // Counts values, not rows or fields: one row with two bad fields adds 2.
    return found.size();
}

std::string numberText(double value) {
    // The bound of 1e18 keeps the cast within long long, which ends near 9.22e18; casting a larger
    // double, an infinity or NaN is undefined. Whole numbers avoid %g because it would show
    // 1234567890 as 1.23457e+09.
    if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 1e18)
        return std::to_string(static_cast<long long>(value));
    // %g prints six significant digits at most, so even a result such as -1.23457e-308 fits
    // easily. Fractions come out as 0.25, and NaN or infinity as a word.
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Tolerates a row number past the end and then falls back to the row wording, as it does for a
// record without an id.
std::string rowName(const engine::ValueList& rows, std::size_t row) {
    if (row < rows.size()) {
        const engine::ValueMap& record = rows[row].asMap();
        // An id held as text is not a number here, so that row is named by its position.
        if (auto id = record.find("id"); id != record.end() && id->second.isNumber())
            return "id " + std::to_string(id->second.asInt64());
    }
    // Turns the index from 0 into a position from 1: index 2 reads "row 3".
    return "row " + std::to_string(row + 1);
}

}  // namespace sysdata
