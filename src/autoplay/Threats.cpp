#include "autoplay/Threats.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "data/Sys.h"
#include "game/LaserAttack.h"
#include "game/Model.h"
#include "game/Monster.h"
#include "game/RangedAttack.h"
#include "game/Scene.h"
#include "game/TrackAttack.h"

namespace autoplay {

namespace {

// How far ahead shots are followed, and in what steps (seconds).
constexpr float kLookAhead = 1.2f;
constexpr float kSampleStep = 0.05f;
// Room kept around a shot's body and a beam's edge beyond the hero's own half size.
constexpr float kShotMargin = 14;
constexpr float kBeamMargin = 24;
// A homing missile turns towards the hero; the room kept around it.
constexpr float kMissileRadius = 90;
// Pixels a monster's body may move before the hero could get out of its way.
constexpr float kBodyMargin = 36;
// Seconds ahead at which a sweeping beam's next direction is taken.
constexpr float kSweepAhead = 0.35f;
// How far a beam's monster may move up or down while the hero gets out of the way.
constexpr float kBeamDrift = 90;

// The hero fights from this column; monsters come in from the right.
constexpr float kFightX = 180;
// The spots weighed: columns from the fighting one forward, rows 30 pixels apart. The far
// columns are where a beam's sweep is narrow enough to get out of (or behind its origin).
constexpr float kSpotColumns[] = {kFightX, 280, 400, 520, 640, 760, 880, 1000, 1120, 1240};
constexpr float kRowStep = 30;
constexpr float kEdge = 60;
// Weights of a spot's score: danger outweighs everything, then the line to a target, then the
// way there (so the hero does not dither between equal spots) and the way forward.
constexpr float kDangerWeight = 2000;
constexpr float kWayWeight = 0.5f;
constexpr float kLineWeight = 1.0f;
constexpr float kTravelWeight = 0.15f;
constexpr float kForwardWeight = 0.4f;
// A monster closer than this ahead of a spot is too near to be fought from there.
constexpr float kReachMin = 60;

float degreesOf(engine::Vec2 from, engine::Vec2 to) {
    // The node convention: rotation grows clockwise, the y axis points up.
    return std::atan2(-(to.y - from.y), to.x - from.x) * 57.29578f;
}

// The signed difference a - b folded into [-180, 180).
float angleBetween(float a, float b) {
    float d = std::fmod(a - b + 180.0f, 360.0f);
    if (d < 0) d += 360.0f;
    return d - 180.0f;
}

void readShot(game::RangedAttack& shot, Threats& out) {
    const Sys::RemoteAttack* record = shot.record;
    if (!record) return;
    const float radius = 0.5f * static_cast<float>(std::max(record->width, record->height));
    for (float t = 0; t <= kLookAhead; t += kSampleStep)
        out.discs.push_back({shot.origin + shot.pathAt(shot.elapsed + t), radius, t});
}

void readBeam(engine::Vec2 origin, const Sys::RemoteAttack& record, float baseDeg,
              const game::LaserAttack* live, std::map<const game::LaserAttack*, float>& angles,
              std::map<const game::LaserAttack*, float>& seen, Threats& out) {
    Threats::Beam beam;
    beam.origin = origin;
    const float sweep = record.speed > 0 ? std::fabs(static_cast<float>(record.speedDown)) : 0.0f;
    beam.fromDeg = baseDeg - sweep;
    beam.toDeg = baseDeg + sweep;
    beam.halfWidth = 0.5f * static_cast<float>(record.xplRange);
    if (live) {
        beam.live = true;
        beam.nowDeg = live->getRotation();
        float turn = 0;
        if (auto last = angles.find(live); last != angles.end())
            turn = angleBetween(beam.nowDeg, last->second);
        // Degrees per second, from the last frame's turn (about 1/60 s).
        const float rate = turn * 60.0f;
        beam.nextDeg = std::clamp(beam.nowDeg + rate * kSweepAhead, beam.fromDeg, beam.toDeg);
        seen[live] = beam.nowDeg;
    }
    out.beams.push_back(beam);
}

// The beams a monster fires: live ones, and those of a segment about to fire (charging).
void readBeams(game::Model& monster, std::map<const game::LaserAttack*, float>& angles,
               std::map<const game::LaserAttack*, float>& seen, Threats& out) {
    Sys* sys = Sys::getInstance();
    if (!monster.lasers.empty()) {
        for (game::LaserAttack* laser : monster.lasers) {
            if (!laser || !laser->record || !laser->shooter) continue;
            readBeam(laser->outline().origin, *laser->record, laser->baseAngle, laser, angles, seen,
                     out);
        }
        return;
    }
    Sys::ActionSeg* seg = monster.curSeg;
    // A segment that fires a beam, or one that leads into such a segment (a boss vanishing
    // before its beam), is a beam on its way.
    if (seg && seg->laserAttack.empty()) seg = seg->nextSeg;
    if (!seg || seg->laserAttack.empty() || !sys) return;
    for (int attackId : seg->laserAttack) {
        const Sys::RemoteAttack* record = sys->getRangedAttackById(attackId);
        if (!record) continue;
        const engine::Vec2 origin =
            monster.getPosition() + engine::Vec2(static_cast<float>(record->offsetx),
                                                 static_cast<float>(record->offsety));
        readBeam(origin, *record, record->angle, nullptr, angles, seen, out);
    }
}

void readBody(game::Monster& monster, Threats& out) {
    const Sys::Model* model = monster.sysModel;
    if (!model || monster.hp <= 0) return;
    const float cx = monster.getPositionX() + static_cast<float>(model->s_x);
    const float cy = monster.getPositionY() + static_cast<float>(model->s_y);
    const float hw = static_cast<float>(model->s_width) + kBodyMargin;
    const float hh = static_cast<float>(model->s_height) + kBodyMargin;
    out.bodies.emplace_back(cx - hw, cy - hh, 2 * hw, 2 * hh);
}

// Distance from `spot` to the half-line from `origin` at rotation `deg`; huge well behind it
// (`reach` behind: the beam's end is as wide as the beam and tilts with it).
float beamDistance(engine::Vec2 origin, float deg, engine::Vec2 spot, float reach) {
    const float theta = deg * 0.0174533f;
    const engine::Vec2 along(std::cos(theta), -std::sin(theta));
    const engine::Vec2 d = spot - origin;
    const float ahead = d.dot(along);
    if (ahead < -reach) return 1e9f;
    if (ahead < 0) return d.length();
    return std::fabs(d.x * along.y - d.y * along.x);
}

float beamDanger(const Threats::Beam& beam, engine::Vec2 origin, engine::Vec2 spot, float size) {
    const float reach = beam.halfWidth + size + kBeamMargin;
    const float distance = spot.distance(origin);
    if (distance < reach) return beam.live ? 8 : 3;
    // The sweep's wedge, widened by the beam's thickness at this distance.
    const float spread = std::asin(std::min(1.0f, reach / distance)) * 57.29578f;
    const float mid = 0.5f * (beam.fromDeg + beam.toDeg);
    const float halfSweep = 0.5f * (beam.toDeg - beam.fromDeg);
    const float off = std::fabs(angleBetween(degreesOf(origin, spot), mid));
    if (off > halfSweep + spread) return 0;
    if (!beam.live) return 3;
    float danger = 1;
    if (beamDistance(origin, beam.nowDeg, spot, reach) < reach) danger += 4;
    if (beamDistance(origin, beam.nextDeg, spot, reach) < reach) danger += 3;
    return danger;
}

}  // namespace

bool isThreat(const game::Model* shooter) {
    return shooter && shooter->isMonster();
}

Threats Threats::read(game::Scene& battle, std::map<const game::LaserAttack*, float>& beamAngles) {
    Threats out;
    std::map<const game::LaserAttack*, float> seen;
    if (battle.actorLayer) {
        for (engine::Node* node : battle.actorLayer->getChildren()) {
            if (auto* shot = dynamic_cast<game::RangedAttack*>(node)) {
                if (isThreat(shot->shooter.get())) readShot(*shot, out);
            } else if (auto* missile = dynamic_cast<game::TrackAttack*>(node)) {
                if (isThreat(missile->shooter.get()))
                    out.discs.push_back({missile->getPosition(), kMissileRadius, 0});
            }
        }
    }
    for (game::Model* model : battle.monsters) {
        auto* monster = model ? model->asMonster() : nullptr;
        if (!monster || monster->hp <= 0) continue;
        readBody(*monster, out);
        readBeams(*monster, beamAngles, seen, out);
    }
    beamAngles = std::move(seen);
    return out;
}

float Threats::danger(engine::Vec2 spot, engine::Vec2 half) const {
    const float size = std::max(half.x, half.y);
    float total = 0;
    for (const Disc& disc : discs) {
        const engine::Vec2 d = spot - disc.at;
        // The hero's body is a box: a shot hits when it reaches the box's edge.
        const float dx = std::max(0.0f, std::fabs(d.x) - half.x);
        const float dy = std::max(0.0f, std::fabs(d.y) - half.y);
        if (dx * dx + dy * dy < (disc.radius + kShotMargin) * (disc.radius + kShotMargin))
            total += 2.0f - disc.when;
    }
    for (const Beam& beam : beams) {
        // A beam's monster moves up and down after the hero: its origin may be anywhere
        // within a drift of where it is now.
        float worst = 0;
        for (float drift : {-kBeamDrift, 0.0f, kBeamDrift})
            worst = std::max(worst, beamDanger(beam, beam.origin + engine::Vec2(0, drift), spot, size));
        total += worst;
    }
    for (const engine::Rect& body : bodies) {
        const engine::Rect grown(body.getMinX() - half.x, body.getMinY() - half.y,
                                 body.size.width + 2 * half.x, body.size.height + 2 * half.y);
        if (grown.containsPoint(spot)) total += 3;
    }
    return total;
}

engine::Vec2 Threats::bestSpot(const std::vector<engine::Vec2>& targets, engine::Vec2 at,
                               engine::Vec2 half, engine::Size size) const {
    engine::Vec2 best(kFightX, std::clamp(at.y, kEdge, size.height - kEdge));
    float bestScore = 1e30f;
    auto weigh = [&](engine::Vec2 spot) {
        float line = size.height;
        for (const engine::Vec2& p : targets)
            if (p.x - spot.x > kReachMin) line = std::min(line, std::fabs(p.y - spot.y));
        if (targets.empty()) line = std::fabs(spot.y - size.height * 0.5f);
        // The way there counts too: a spot beyond a beam is no refuge if the beam is crossed.
        float way = 0;
        for (float f : {0.33f, 0.66f}) way += danger(at + (spot - at) * f, half);
        const float score = kDangerWeight * (danger(spot, half) + kWayWeight * way) +
                            kLineWeight * line +
                            kTravelWeight * spot.distance(at) + kForwardWeight * (spot.x - kFightX);
        if (score < bestScore) {
            bestScore = score;
            best = spot;
        }
    };
    for (float x : kSpotColumns)
        for (float y = kEdge; y <= size.height - kEdge; y += kRowStep) weigh(engine::Vec2(x, y));
    // Staying put is a spot too: the grid's rows need not pass through the hero.
    weigh(engine::Vec2(std::clamp(at.x, kFightX, kSpotColumns[std::size(kSpotColumns) - 1]),
                       std::clamp(at.y, kEdge, size.height - kEdge)));
    return best;
}

}  // namespace autoplay
