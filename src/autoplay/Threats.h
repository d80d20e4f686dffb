#pragma once
// What can hurt the hero in the next second of a battle, as the pilot reads it from the scene:
// where the monsters' shots will be (straight, weaving and lobbed shots follow their own path
// formula), the reach of every monster beam (live or still charging, with its whole sweep), and
// the bodies that hurt on contact. Shots of the hero's side (the hero's and its artifact's)
// are never threats. `danger` rates a spot the hero could stand on; 0 is safe.

#include <map>
#include <vector>

#include "engine/base/Math.h"

namespace game {
class LaserAttack;
class Model;
class Scene;
}  // namespace game

namespace autoplay {

// Whether shots of `shooter` can hurt the hero: only monsters' shots can.
bool isThreat(const game::Model* shooter);

class Threats {
  public:
    // A shot's predicted place `when` seconds from now; a spot nearer than `radius` is hit.
    struct Disc {
        engine::Vec2 at;
        float radius = 0;
        float when = 0;
    };
    // A beam's reach: the half-lines from `origin` at rotations (degrees, the node convention:
    // 0 points right, 90 down) between `fromDeg` and `toDeg`, `halfWidth` thick. `nowDeg` is
    // where a live beam points now and `nextDeg` where it will point shortly; a charging beam
    // has neither (`live` false).
    struct Beam {
        engine::Vec2 origin;
        float fromDeg = 0;
        float toDeg = 0;
        float halfWidth = 0;
        bool live = false;
        float nowDeg = 0;
        float nextDeg = 0;
    };

    // Reads the battle's threats. `beamAngles` holds each live beam's rotation at the last
    // reading (kept by the caller from frame to frame) to tell which way it sweeps.
    static Threats read(game::Scene& battle, std::map<const game::LaserAttack*, float>& beamAngles);

    // How dangerous it is for a hero whose body is `half` (half width, half height) to stand
    // at `spot`: 0 safe, more for more (and sooner) hits.
    float danger(engine::Vec2 spot, engine::Vec2 half) const;

    // Where a hero at `at` (body `half`) should go on a screen of `size`: the spot of least
    // danger, among those of equal danger the one most in line with a target its guns (which
    // fire ahead, to the right) can reach, then the nearest and the furthest back.
    engine::Vec2 bestSpot(const std::vector<engine::Vec2>& targets, engine::Vec2 at,
                          engine::Vec2 half, engine::Size size) const;

    std::vector<Disc> discs;
    std::vector<Beam> beams;
    // Bodies that hurt on contact, already grown by the room their monster moves in shortly.
    std::vector<engine::Rect> bodies;
};

}  // namespace autoplay
